#pragma once
#include <string>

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
    // While shown, the explanation follows the cap: the offer, or when the videos come back.
    void Update() override;

    // The explanation for the free-coin placement as it stands: the offer of coins, or while it is
    // capped the time the videos come back (or that they will, when the service cannot say when).
    void SetDescription();

private:
    std::string descFor_; // the state the explanation was written for
};
