#pragma once

class Resources;

// Registers the tutorial pages "TutorialPopup" (with its page dot "TutorialDot"), the full-screen
// notices "SettingTuto", "KoreanTuto", "SimpleChineseTuto" and "TraditionalChineseTuto".
void RegisterTutorialTemplates(Resources& resources);
