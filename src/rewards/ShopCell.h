#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class Text;

// The kinds of shop row; the free-coin row is the only one.
enum class ShopCellType : int32_t { Ad = 0 };

// One row of the shop: an icon, a title and a buy button.
class ShopCell : public Component {
public:
    Ref<Image> cellIcon;
    Ref<Text> productNameText;
    Ref<Image> buyButtonImg;
    Ref<Text> buyButtonText;
    std::string adIcon = "art/icon_video.svg";
    Ref<Image> watchAdsImage;
    ShopCellType myCellType = ShopCellType::Ad;
    int32_t myId = 0;

    // The free-coin row's button colour until the theme colours it.
    static constexpr const char* kAdButtonColor = "4D9E8F";
    // Where the button label sits under the video mark.
    static constexpr float kLabelUnderMarkY = -15;

    // Fills the row; the free-coin row gets the video mark and follows video availability.
    void InitShopCell(ShopCellType cellType, const std::string& label, int id);
    // Gives the row's button the current stage's button colour.
    void ChangeColorByCurrStage();
    // The row's button.
    void OnPressedBuyIcon();
};
