#include "tutorials/InterstitialTutoPopup.h"

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/UiBuild.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

void InterstitialTutoPopup::SetTexts() { ThemedPopup::SetTexts(); }

void InterstitialTutoPopup::ShowPopup() {
    ThemedPopup::ShowPopup();
    HighlightLanguageInUse();
    object()->SetActive(true);
    rect().localScale = {1, 1, 1};
    SetShown(true);
}

void InterstitialTutoPopup::HidePopup() {
    SetShown(false);
    object()->SetActive(false);
}

void InterstitialTutoPopup::OnPressedUp() { GameContext::Of(runtime()).popups.PopHidePopup(); }

// Any touch on the page is taken, so its release closes it.
bool InterstitialTutoPopup::OnPointerDown(PointerEvent&) { return isShown(); }

bool InterstitialTutoPopup::OnPointerUp(PointerEvent&) {
    if (isShown()) OnPressedUp();
    return true;
}

// Shown, not built: the notice may be made before the first start's language is chosen.
void InterstitialTutoPopup::HighlightLanguageInUse() {
    const int inUse = int(GameContext::Of(runtime()).country.currCountryType());
    for (size_t i = 0; i < languagePills.size(); ++i)
        if (Image* pill = languagePills[i].get())
            pill->color = UiBuild::Hex(int(i) + 1 == inUse ? kPillInUse : kPillIdle);
}
