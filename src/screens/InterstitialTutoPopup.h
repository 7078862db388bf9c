#pragma once
#include <string>

#include "screens/ThemedPopup.h"

class Text;

// A one-page notice over the whole screen that closes at the first touch. Unlike other popups
// its object is switched off while it is closed.
class InterstitialTutoPopup : public ThemedPopup {
public:
    Ref<Text> bodyText;
    std::string bodyTextKey;

    void SetTexts() override;
    void ShowPopup() override;
    void HidePopup() override;
    // The page was touched and released: closes the top popup.
    void OnPressedUp();

    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
};
