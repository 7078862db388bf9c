/*
 * Builds the shop's one row from a template and opens the popup under one of two titles. Both ways
 * of opening run through ShowAs, which recolours, shows, writes the title and raises the coin
 * area; HidePopup puts the coin area back, so the two must stay paired.
 */
#include "rewards/ShopPopup.h"

#include "gameui/PopupManager.h"

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ShopCell.h"

void ShopPopup::PreInit() {
    BasePopup::PreInit();
    // Drops the references of an earlier build, so SetColorByTheme works on the new row alone.
    cellList.clear();
    if (Object* o = runtime().resources.Instantiate(shopCellTemplate, cellParent.get())) {
        if (auto* cell = o->GetComponent<ShopCell>()) {
            cell->InitShopCell(ShopCellType::Ad, GameUtil::GetTextValue("watch", cell->buyButtonText.get()),
                               0);
            o->rect().anchoredPosition = kFreeCoinRowPos;
            cellList.push_back(cell);
        }
    }
    SetHeightByPlatform();
}

void ShopPopup::SetHeightByPlatform() {
    bool android = runtime().device.platform == DevicePlatform::Android;
    rect().sizeDelta.y = android ? kAndroidHeight : kOtherHeight;
}

void ShopPopup::SetColorByTheme() {
    if (titleImg) titleImg->color = GameColor::GetCurrTheme(runtime()).bg;
    for (auto& cell : cellList)
        if (cell) cell->ChangeColorByCurrStage();
}

void ShopPopup::ShowAs(const char* titleKey) {
    SetColorByTheme();
    BasePopup::ShowPopup();
    // The title is written after the base class has shown the popup, so the key passed in has the
    // last word, and FitTitle then sees the final text.
    if (titleText) titleText->text = GameUtil::GetTextValue(titleKey, titleText.get());
    GameContext::Of(runtime()).popups.FitTitle(*this);
    GameContext::Of(runtime()).InScreen<CoinArea>().SetAsLastSibling(true);
}

void ShopPopup::ShowPopup() { ShowAs("storeTitle"); }

void ShopPopup::ShowLackCoinPopup() { ShowAs("lackCoinTitle"); }

void ShopPopup::HidePopup() {
    BasePopup::HidePopup();
    GameContext::Of(runtime()).InScreen<CoinArea>().ResetSibling();
}

void ShowLackCoinPopup(PopupManager& popups) {
    // The callback picks the lack-coin title where ShowPopup would give the store title. The cast
    // relies on the manager passing the popup built for PopupType::ShopPopup.
    popups.ShowPopupWith(PopupType::ShopPopup,
                         [](BasePopup& shop) { static_cast<ShopPopup&>(shop).ShowLackCoinPopup(); });
}
