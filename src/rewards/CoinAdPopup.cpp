/*
 * Presents the doubled coin video: PreInit fills whichever labels and images were wired, showing
 * and hiding shift the coin area's place in the drawing order, and the watch button hands over to
 * ADManager, which pays later.
 */
#include "rewards/CoinAdPopup.h"

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ADManager.h"

void CoinAdPopup::PreInit() {
    BasePopup::PreInit();
    if (descText)
        descText->text =
            GameUtil::GetFormatedTextValue("coinAdDesc", GlobalValue::hintCostMultiple, descText.get());
    if (costText) costText->text = std::to_string(GlobalValue::adCost);
    if (noText) noText->text = GameUtil::GetTextValue("close", noText.get());
    if (watchImgText) watchImgText->text = GameUtil::GetTextValue("watch", watchImgText.get());
    // This is the factor ADManager::RewardOf multiplies by, so a shown 60 and x2 match the 120
    // coins paid.
    if (costMultipleText)
        costMultipleText->text = "x<size=60>" + std::to_string(GlobalValue::hintCostMultiple) + "</size>";
    StageTheme theme = GameColor::GetCurrTheme(runtime());
    if (titleText) titleText->color = theme.bg;
    if (watchImg) watchImg->color = (*theme.buttons)[0];
    if (noImg) noImg->color = theme.bg;
}

void CoinAdPopup::ShowPopup() {
    BasePopup::ShowPopup();
    GameContext::Of(runtime()).InScreen<CoinArea>().SetAsLastSibling(true);
}

void CoinAdPopup::HidePopup() {
    BasePopup::HidePopup();
    // Undoes the raise made in ShowPopup; without it the coin area would keep its raised place.
    GameContext::Of(runtime()).InScreen<CoinArea>().ResetSibling();
}

void CoinAdPopup::OnPressedWatchButton() {
    // The kind passed here decides the payout, which is double despite the x3 in its name.
    GameContext::Of(runtime()).Get<ADManager>().ShowRewardedVideo(RewardVideoType::GetCoinRewardVideox3);
}
