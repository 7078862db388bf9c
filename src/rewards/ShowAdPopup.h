#pragma once
#include "gameui/BasePopup.h"

class Image;
class Text;

// The in-game offer of free coins for a video. While open, the coin area stands above it.
class ShowAdPopup : public BasePopup {
public:
    Ref<Image> noImg;
    Ref<Image> watchImg;
    Ref<Text> noText;
    Ref<Text> watchImgText;
    Ref<Text> showAdDesc;

    void PreInit() override;
    void ShowPopup() override;
    void HidePopup() override;
    // Starts a free-coin video when one can be shown.
    void OnPressedWatchButton();
    void OnPressedNoButton();
};
