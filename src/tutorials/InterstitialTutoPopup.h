#pragma once
#include "gameui/ThemedPopup.h"

// A one-page notice over the whole screen that closes at the first touch. Unlike other popups its
// object is switched off while it is closed. Its texts are laid out with the page.
class InterstitialTutoPopup : public ThemedPopup {
public:
    // Nothing beyond the base: the page's texts are filled when it is built.
    void SetTexts() override;
    // The framework's show, then active, at unit scale, shown.
    void ShowPopup() override;
    // Not shown, and its object switched off.
    void HidePopup() override;
    // The page was touched and released: closes the top popup.
    void OnPressedUp();

    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
};
