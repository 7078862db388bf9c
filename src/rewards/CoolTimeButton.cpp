/*
 * Keeps a button's look in step with video availability, both from ADManager's calls to
 * SetAdButton and from a check in Update; enabled_ records the look last applied, whichever path
 * set it.
 */
#include "rewards/CoolTimeButton.h"

#include "frame/GameColor.h"
#include "gameui/GameContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ADManager.h"

void CoolTimeButton::InitCoolTimeButton(Image* img, Text* text) {
    buttonBG = img;
    buttonText = text;
    // Look and label must be saved before the greying below; running this again on a grey button
    // would save the grey as its own colour.
    oriText = text ? text->text : std::string();
    oriColor = img ? img->color : Color::White();
    ADManager& ads = GameContext::Of(runtime()).Get<ADManager>();
    ads.AddCoinAdButton(this);
    inited_ = true;
    enabled_ = true;
    if (!ads.CanShowAdVideo(RewardVideoType::GetCoinRewardVideo)) SetAdButton(false);
}

void CoolTimeButton::Update() {
    if (!inited_) return;
    const bool can =
        GameContext::Of(runtime()).Get<ADManager>().CanShowAdVideo(RewardVideoType::GetCoinRewardVideo);
    // Acts on a change only, so the label and colour are not rewritten every frame.
    if (can != enabled_) SetAdButton(can);
}

void CoolTimeButton::SetAdButton(bool enable) {
    enabled_ = enable;
    if (enable) {
        if (buttonText) buttonText->text = oriText;
        if (buttonBG) buttonBG->color = oriColor;
    } else if (buttonBG) {
        // The label stays: only the colour says the video is not ready.
        buttonBG->color = GameColor::hexToColor(kCoolTimeGrey);
    }
}
