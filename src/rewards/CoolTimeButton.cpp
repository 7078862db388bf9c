#include "rewards/CoolTimeButton.h"

#include "frame/GameColor.h"
#include "gameui/GameContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ADManager.h"

void CoolTimeButton::InitCoolTimeButton(Image* img, Text* text) {
    buttonBG = img;
    buttonText = text;
    oriText = text ? text->text : std::string();
    oriColor = img ? img->color : Color::White();
    ADManager& ads = GameContext::Of(runtime()).Get<ADManager>();
    ads.AddCoinAdButton(this);
    if (!ads.CanShowAdVideo(RewardVideoType::GetCoinRewardVideo) && buttonBG)
        buttonBG->color = GameColor::hexToColor(kCoolTimeGrey);
}

void CoolTimeButton::SetAdButton(bool enable) {
    if (enable) {
        if (buttonText) buttonText->text = oriText;
        if (buttonBG) buttonBG->color = oriColor;
    } else if (buttonBG) {
        // The label stays: only the colour says the video is not ready.
        buttonBG->color = GameColor::hexToColor(kCoolTimeGrey);
    }
}
