#pragma once
#include <string>
#include <vector>

#include "gameui/BasePopup.h"
#include "platform/core/Routine.h"

class Animator;
class Image;

// Announces the stage a clear has just unlocked; it closes on a tap once its skip point has passed,
// or by itself a little later.
class StageClearPopup : public BasePopup {
public:
    Ref<Animator> ani;
    Ref<Image> stageImg;
    Ref<Image> ribbonImg;
    Ref<Text> stageText;
    Ref<Text> unlockText;
    std::vector<std::string> stageSprite;  // by stage index
    std::vector<std::string> ribbonSprite; // by stage index mod 3
    std::vector<Ref<Image>> particles;
    float autoHideDelay = 2.5f;
    bool canSkip = false;

    void ShowPopup() override;
    // Hides the popup; its skip point and auto-close end with it.
    void HidePopup() override;
    // The skip point on the animation's timeline.
    void OnCanSkipEvent();
    // A tap on the popup.
    void OnPressedSkip();

protected:
    void ShowDone() override;

private:
    Routine AutoHide();
};
