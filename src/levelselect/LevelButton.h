#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class Text;
class Button;

// What a level button offers: a level not reached yet, the one to play next, or one played.
enum class ButtonType : int32_t { Locked = 0, Challanging = 1, Cleard = 2 };

// One level of the tower: its badge, its number and the marker on the level to play next.
class LevelButton : public Component {
public:
    Ref<Image> buttonBg;
    Ref<Text> levelText;
    Ref<Object> startIcon;
    Ref<Button> lvButton;
    int myLvIndex = 0;
    // The padlock drawn on a locked level (may be absent).
    Ref<Object> lockIcon;

    // Shows level `levelIdx` (zero-based) in the look of `buttonType`, in the current theme.
    void InitLevelButton(int levelIdx, ButtonType buttonType);
    // Opens the level in the in-game screen.
    void OnPressedLevelButton();
    ButtonType buttonType() const { return buttonType_; }

private:
    ButtonType buttonType_ = ButtonType::Locked;
    bool bobbing_ = false;
};
