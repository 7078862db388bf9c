// Placeholder bodies so the popups of other rooms build; the popup framework replaces them.
#include "screens/BasePopup.h"

void BasePopup::PreInit() {}
void BasePopup::ShowPopup() {
    isShown_ = true;
    ShowDone();
}
void BasePopup::HidePopup() { isShown_ = false; }
void BasePopup::SetGroup(bool) {}
void BasePopup::OnPressedClose() {}
