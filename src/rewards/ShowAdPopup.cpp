#include "rewards/ShowAdPopup.h"

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ADManager.h"
#include "rewards/CoolTimeButton.h"

void ShowAdPopup::PreInit() {
    BasePopup::PreInit();
    if (showAdDesc)
        showAdDesc->text =
            GameUtil::GetFormatedTextValue("showAdDesc", GlobalValue::adCost, showAdDesc.get());
    if (noText) noText->text = GameUtil::GetTextValue("close", noText.get());
    if (watchImgText) watchImgText->text = GameUtil::GetTextValue("watch", watchImgText.get());
    StageTheme theme = GameColor::GetCurrTheme(runtime());
    if (titleText) titleText->color = theme.bg;
    if (watchImg) watchImg->color = (*theme.buttons)[0];
    if (noImg) noImg->color = theme.bg;
    if (watchImg)
        watchImg->object()->AddComponent<CoolTimeButton>()->InitCoolTimeButton(watchImg.get(),
                                                                               watchImgText.get());
}

void ShowAdPopup::ShowPopup() {
    BasePopup::ShowPopup();
    GameContext::Of(runtime()).InScreen<CoinArea>().SetAsLastSibling(true);
}

void ShowAdPopup::HidePopup() {
    BasePopup::HidePopup();
    GameContext::Of(runtime()).InScreen<CoinArea>().ResetSibling();
}

void ShowAdPopup::OnPressedWatchButton() {
    ADManager& ads = GameContext::Of(runtime()).Get<ADManager>();
    if (ads.CanShowAdVideo(RewardVideoType::GetCoinRewardVideo))
        ads.ShowRewardedVideo(RewardVideoType::GetCoinRewardVideo);
}

void ShowAdPopup::OnPressedNoButton() { GameContext::Of(runtime()).popups.PopHidePopup(); }
