#include "tutorials/InterstitialTutoPopup.h"

#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"

void InterstitialTutoPopup::SetTexts() { ThemedPopup::SetTexts(); }

void InterstitialTutoPopup::ShowPopup() {
    ThemedPopup::ShowPopup();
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
