#pragma once

class Resources;

// Registers the quit question "AskQuitPopup" of the desktop's stage selection.
void RegisterQuitTemplates(Resources& resources);
