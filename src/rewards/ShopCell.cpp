/*
 * Fills one shop row and answers its buy button. InitShopCell first puts the row in a plain state,
 * then turns the free-coin kind into an offer to watch a video and hands its button to a
 * CoolTimeButton. A press goes to ADManager, which both decides whether a video can run and shows
 * it. Widget references may be unset, so each is tested before use.
 */
#include "rewards/ShopCell.h"

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ADManager.h"
#include "rewards/CoolTimeButton.h"

void ShopCell::InitShopCell(ShopCellType cellType, const std::string& label, int id) {
    myCellType = cellType;
    if (buyButtonText) buyButtonText->text = label;
    myId = id;
    if (watchAdsImage) watchAdsImage->object()->SetActive(false);
    // The mark is hidden and the label centred first, so a row of another kind ends here complete;
    // the free-coin steps below undo both.
    if (buyButtonText) buyButtonText->rect().SetLocalPosition({0, 0, 0});
    if (myCellType != ShopCellType::Ad) return;

    if (cellIcon) cellIcon->sprite = adIcon;
    if (buyButtonText) buyButtonText->text = GameUtil::GetTextValue("watch", buyButtonText.get());
    if (productNameText)
        productNameText->text =
            GameUtil::GetFormatedTextValue("freeCoin", GlobalValue::adCost, productNameText.get());
    if (buyButtonImg) buyButtonImg->color = GameColor::hexToColor(kAdButtonColor);
    object()->AddComponent<CoolTimeButton>()->InitCoolTimeButton(buyButtonImg.get(), buyButtonText.get());
    if (watchAdsImage) watchAdsImage->object()->SetActive(true);
    // The label drops by 15 units to make room for the video mark just switched on.
    if (buyButtonText) buyButtonText->rect().SetLocalPosition({0, kLabelUnderMarkY, 0});
}

void ShopCell::ChangeColorByCurrStage() {
    if (buyButtonImg) buyButtonImg->color = (*GameColor::GetCurrTheme(runtime()).buttons)[0];
}

void ShopCell::OnPressedBuyIcon() {
    if (myCellType != ShopCellType::Ad) return;
    ADManager& ads = GameContext::Of(runtime()).Get<ADManager>();
    // No video ready: the grey button says so, nothing else happens.
    if (ads.CanShowAdVideo(RewardVideoType::GetCoinRewardVideo))
        ads.ShowRewardedVideo(RewardVideoType::GetCoinRewardVideo);
}
