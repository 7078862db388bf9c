#pragma once
#include <string>
#include <vector>

#include "gameui/BasePopup.h"
#include "platform/core/Math.h"

class Image;
class ShopCell;

// The shop: the free-coin row under a title band. While open, the coin area stands above it with
// its own shop button off.
class ShopPopup : public BasePopup {
public:
    std::string shopCellTemplate = "ShopCell";
    Ref<Image> titleImg;
    Ref<Object> cellParent;
    std::vector<Ref<ShopCell>> cellList;

    // The popup's height on Android and on every other platform.
    static constexpr float kAndroidHeight = 800;
    static constexpr float kOtherHeight = 850;
    // Where the free-coin row sits under the cell parent.
    static constexpr Vec2 kFreeCoinRowPos{0, -150};

    // Builds the free-coin row once per screen and sizes the popup for the platform.
    void PreInit() override;
    // Opens as the store ("storeTitle").
    void ShowPopup() override;
    // Opens as the store for a player short of coins ("lackCoinTitle").
    void ShowLackCoinPopup();
    // Closes and puts the coin area back.
    void HidePopup() override;

private:
    void SetHeightByPlatform();
    void SetColorByTheme();
    void ShowAs(const char* titleKey);
};

class PopupManager;
// Opens the shop of the current screen in its lack-coin form.
void ShowLackCoinPopup(PopupManager& popups);
