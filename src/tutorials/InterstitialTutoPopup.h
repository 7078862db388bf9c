#pragma once
#include <vector>

#include "gameui/ThemedPopup.h"
#include "platform/core/Ref.h"

class Image;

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

    // The miniature language buttons of the language notice, one per content language in value order;
    // the one of the language in use is drawn the deeper orange when the notice shows.
    std::vector<Ref<Image>> languagePills;

    // The colours of a miniature language button: in use and not.
    static constexpr const char* kPillInUse = "AF6400";
    static constexpr const char* kPillIdle = "CC8200";

private:
    void HighlightLanguageInUse();
};
