/*
 * Recolours the title image from the current theme on each ShowPopup, before the base popup opens.
 */
#include "gameui/ThemedPopup.h"

#include "frame/GameColor.h"
#include "platform/ui/Image.h"

void ThemedPopup::ShowPopup() {
    SetColorByTheme();
    BasePopup::ShowPopup();
}

void ThemedPopup::SetColorByTheme() {
    if (titleImg) titleImg->color = BandColor();
}

Color ThemedPopup::BandColor() const { return GameColor::GetCurrTheme(runtime()).bg; }
