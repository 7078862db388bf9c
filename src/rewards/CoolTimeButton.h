#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "rewards/IADButton.h"

class Image;
class Text;

// Greys a free-coin button while no free-coin video can be shown and gives it back its own
// colour and label when one can. It never blocks presses: its owner tests availability itself.
class CoolTimeButton : public Component, public IADButton {
public:
    Ref<Image> buttonBG;
    Ref<Text> buttonText;
    Color oriColor;
    std::string oriText;

    // Remembers the button's colour and label as they are now, registers with the video manager
    // and greys the button at once when no free-coin video can be shown.
    void InitCoolTimeButton(Image* img, Text* text);
    void SetAdButton(bool enable) override;
    // Asks again each frame: the service reaches or lifts a cap without telling anyone.
    void Update() override;

private:
    bool inited_ = false;
    bool enabled_ = true; // what the button shows now
};

// The grey of a free-coin button that cannot start a video.
inline constexpr const char* kCoolTimeGrey = "#969088";
