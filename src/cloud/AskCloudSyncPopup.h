#pragma once
#include "gameui/ThemedPopup.h"

class Text;

// Asks whether to take newer progress found in the cloud; the one popup shown without dimming.
class AskCloudSyncPopup : public ThemedPopup {
public:
    Ref<Text> _descText;

    void PreInit() override;
    // Takes the cloud's progress: closes, replaces the local data and restarts the game at the splash.
    void OnPrssedYesButton();
    // Keeps the device's progress: closes and writes the local records over the cloud's.
    void OnPressedNoButton();

protected:
    // Undimmed over a screen of the background colour, so the band takes the button colour.
    Color BandColor() const override;
};
