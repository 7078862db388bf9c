#pragma once
#include "gameui/BasePopup.h"

class Image;
class Text;

// The level select's offer of a video paying twice the free coins. While open, the coin area
// stands above it. Its close control is the framework's close.
class CoinAdPopup : public BasePopup {
public:
    Ref<Text> costText;
    Ref<Text> costMultipleText;
    Ref<Text> descText;
    Ref<Text> noText;
    Ref<Text> watchImgText;
    Ref<Image> noImg;
    Ref<Image> watchImg;

    void PreInit() override;
    void ShowPopup() override;
    void HidePopup() override;
    // Starts the doubled-reward video; the video manager ignores it when none can play.
    void OnPressedWatchButton();
};
