#pragma once
#include "gameui/ThemedPopup.h"

// Asks before the game closes, where the back key is a desktop's Escape that players press again
// and again to close popups: Yes quits, No (or the back key, or a tap beside it) stays.
class AskQuitPopup : public ThemedPopup {
public:
    // Quits the app.
    void OnPressedYesButton();
    // Closes the question; the stage selection stays.
    void OnPressedNoButton();
};
