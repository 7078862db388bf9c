#pragma once

class Resources;

// Registers the tutorial pages "TutorialPopup" (with its page dot "TutorialDot"), the full-screen
// notices "SettingTuto", "KoreanTuto", "SimpleChineseTuto" and "TraditionalChineseTuto", and the
// settings popup "CreditPopup" with its nested cloud check.
void RegisterTutorialTemplates(Resources& resources);
