/*
 * Offers coins for a video and keeps the explanation in step with the cap on such videos.
 * SetDescription asks ADManager for the cap, reduces the answer to a short state string and
 * rewrites the text when that string changes. PreInit, ShowPopup and Update all go through it, the
 * last just while the popup is shown. Opening raises the coin area and closing puts it back.
 */
#include "rewards/ShowAdPopup.h"

#include <cstdio>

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
    // An empty state equals none of "offer", "later" or a clock time, so the next call is sure to
    // write the text.
    descFor_.clear();
    SetDescription();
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

void ShowAdPopup::SetDescription() {
    Text* desc = showAdDesc.get();
    if (!desc) return;
    ADManager& ads = GameContext::Of(runtime()).Get<ADManager>();
    // The string serves both as the key compared with descFor_ and, when it holds a time, as the
    // value put into the text.
    std::string state = "offer";
    if (ads.IsCapped(RewardVideoType::GetCoinRewardVideo)) {
        state = "later";
        if (const auto at = ads.CapLiftsAt(RewardVideoType::GetCoinRewardVideo)) {
            int y, mo, d, h, mi, s;
            int64_t sub;
            at->ToCivil(y, mo, d, h, mi, s, sub);
            char clock[8];
            // Hour 9 and minute 5 give "09:05", five characters and a terminator, which fit the
            // eight bytes.
            std::snprintf(clock, sizeof clock, "%02d:%02d", h, mi);
            state = clock;
        }
    }
    // Update comes here again and again; leaving early spares the text lookup while nothing has
    // changed.
    if (state == descFor_) return;
    descFor_ = state;
    if (state == "offer")
        desc->text = GameUtil::GetFormatedTextValue("showAdDesc", GlobalValue::adCost, desc);
    else if (state == "later")
        desc->text = GameUtil::GetTextValue("videosBackLater", desc);
    else
        desc->text = GameUtil::GetFormatedTextValue("videosBackAt", state, desc);
}

void ShowAdPopup::Update() {
    if (isShown()) SetDescription();
}

void ShowAdPopup::ShowPopup() {
    // Update skips a closed popup, so the cap may have changed since the last text; it is brought
    // up to date before the popup appears.
    SetDescription();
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
