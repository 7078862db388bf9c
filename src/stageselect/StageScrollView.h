#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/WheelPager.h"

class Animator;
class CoinArea;
class Image;
class ScrollRect;
class SelectStageController;
class StageInfoView;
class Text;
struct Device;
struct PointerEvent;

// The strip of stage circles on the stage selection: one circle per stage plus a coming-soon
// circle, dragged or stepped with the arrows, always settling with a glide on one circle. The
// selected circle decides the screen's colours, the title and whether the start button is open.
//
// | pointer                    | effect                                                        |
// |----------------------------|---------------------------------------------------------------|
// | down                       | remembers where; a running glide stops where it is            |
// | up within 20 units         | a tap: starts the selected stage when it is open              |
// | up further away            | a drag: glides back within 7 % of a spacing, else to the      |
// |                            | nearest other circle                                          |
// | wheel or touchpad          | one circle per notch or swipe, as the arrows: down or right   |
// |                            | for the next                                                  |
class StageScrollView : public Component {
public:
    // Authored on the screen.
    float snapTime = 0.3f;
    float stageImgSpace = 360; // computed when the strip is built
    float circleDefaultScaler = 0.62f;
    std::string circleTemplate = "StageCircle";
    Ref<Object> content;
    Ref<ScrollRect> scrollRect;
    std::vector<std::string> stageImages;
    Ref<StageInfoView> stageInfoView;
    Ref<Image> startButton;
    Ref<Text> startText;
    std::vector<Ref<Image>> nextPrevButtons;
    Ref<Animator> startBtnAni;
    // What the screen clears to: the full-screen background image.
    Ref<Image> cam;
    // The screen's controller, which a tap on the selected circle starts, and the coins, which take
    // the selected stage's tint.
    Ref<SelectStageController> controller;
    Ref<CoinArea> coinArea;

    // State of the strip.
    std::vector<Ref<Object>> circleList;
    float currVal = 0;
    std::vector<float> wayPoints;
    float anchoredMaxPosX = 0;
    bool isLerping = false;
    float lerpCurrTime = 0;
    float releasedPosX = 0, endPosX = 0;
    Color releasedColor, releasedStartButton, releasedStartTextColor;
    int currIdx = 0, nextIdx = 0;
    Vec2 releasedNextVec, releasedCurrVec;
    Vec2 pressPos; // canvas units
    int lastStageIdx = 0;

    // A release closer than this to the press (each axis, canvas units) is a tap.
    static constexpr float kTapUnits = 20;
    // A drag shorter than this share of a circle spacing glides back.
    static constexpr float kSnapBackShare = 0.07f;

    // Builds the circles of the content language and shows the current stage.
    void InitStageScrollView();
    // Shows stage `idx` at once: position, scales, colours, title.
    void UpdateViewStart(int idx);
    // Pointer down and up on the strip (positions in canvas units).
    void OnPressedDown(Vec2 position);
    void OnPressedUp(Vec2 position);
    // The scroll area moved: `val` is its normalised position.
    void OnValueChanged(Vec2 val);
    // The next (true) or previous (false) arrow.
    void OnPressedNextButton(bool isNext);
    // The selected circle.
    int GetStageIdx() const { return nextIdx; }
    // True when the circle can not be started: past the challenging stage, or the coming-soon one.
    bool IsClosed(int idx) const;
    // The strip's spacing on a screen: 360 on narrow phones, else half the width.
    static float SpaceForScreen(const Device& device);

    void Update() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    bool OnScroll(PointerEvent& e) override;

private:
    WheelPager wheel_;
    // The glide toward `currVal`'s circle, and stopping it early.
    void StartLerp();
    void StopLerp();
    // The start button's colours for a circle.
    Color StartColor(int idx) const;
    Color StartTextColor(int idx) const;
    void SetStartButtonColors(int idx);
    void SetArrowColors(int idx);
    void SetIdleAnimation(bool on);
    void SetCircleScale(int idx, float s);
    void SetCircleScale(int idx, Vec2 s);
    Vec2 CircleScale(int idx) const;
    float ContentX() const;
    void SetContentX(float x);
    Vec2 ToUnits(Vec2 pixel) const;
};
