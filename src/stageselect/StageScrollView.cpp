/*
 * Builds a row of circles and glides it until one circle is settled as the selected one. Way
 * points are shares from 0 to 1 of the content's travel, and the content's x is minus
 * anchoredMaxPosX times such a share. Drags, arrow steps and wheel pages end in StartLerp, which
 * records what is on screen; Update then blends from there to the target stage's look. currIdx is
 * the circle being left and nextIdx the one being reached, and they are equal at rest.
 * InitStageScrollView has to run first, since it fills the two lists that the rest index in step.
 */
#include "stageselect/StageScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"
#include "stageselect/SelectStageController.h"
#include "stageselect/StageInfoView.h"

namespace {
// The circles sit this far below the strip's middle line.
constexpr float kCircleY = -200;
// Simplified Chinese sets the label a little off centre, so it is moved back.
constexpr float kChineseLabelShift = 15;

} // namespace

float StageScrollView::SpaceForScreen(const Device& device) {
    return GameUtil::GetScaleMatch(device) <= 0.1f
               ? 360.f
               : static_cast<float>(GameUtil::GetNormalizedWidth(device) / 2);
}

void StageScrollView::InitStageScrollView() {
    GameContext& game = GameContext::Of(runtime());
    if (Text* t = startText.get()) {
        t->text = GameUtil::GetTextValue("play", t);
        if (game.country.GetCountryBySystemLanguage() == CountryType::SimpleChniese)
            t->rect().anchoredPosition.x += kChineseLabelShift;
    }
    // The n stages get n + 1 circles, the extra one for coming soon. With n = 20 and a spacing of
    // 360 the content is 7200 wide and the circles sit at 360, 720 and so on up to 7560.
    const int n = game.stageMaps.GetStageCnt(game.country.currCountryType());
    stageImgSpace = SpaceForScreen(runtime().device);
    anchoredMaxPosX = stageImgSpace * static_cast<float>(n);
    if (Object* c = content.get()) c->rect().sizeDelta = {anchoredMaxPosX, 0};
    lastStageIdx = game.store.GetLastStageLevel().stageIdx;

    Resources& res = runtime().resources;
    circleList.clear();
    wayPoints.clear();
    for (int i = 0; i <= n; ++i) {
        Object* circle = res.Instantiate(circleTemplate, content.get());
        if (!circle) break;
        circle->name = "Circle" + std::to_string(i);
        circle->rect().localScale = {circleDefaultScaler, circleDefaultScaler, 1};
        // From the strip's left end, which the strip's x moves.
        circle->rect().anchorMin = circle->rect().anchorMax = {0, 0.5f};
        // The content's x for circle i is -spacing * i, so the i + 1 here leaves the selected
        // circle one spacing from the strip's origin, whichever i it is.
        circle->rect().anchoredPosition = {stageImgSpace * static_cast<float>(i + 1), kCircleY};
        Object* lock = circle->Find("Lock");
        Object* soon = circle->Find("CommingSoon");
        auto* img = circle->GetComponent<Image>();
        if (i < n) {
            // The stage that holds the last level is itself open; only the ones above it show the
            // lock.
            if (lock) lock->SetActive(i > lastStageIdx);
            if (soon) soon->SetActive(false);
            if (img && static_cast<size_t>(i) < stageImages.size())
                img->sprite = stageImages[static_cast<size_t>(i)];
        } else {
            StageTheme theme = GameColor::GetTheme(n);
            if (img) img->color = (*theme.buttons)[0];
            if (lock) lock->SetActive(false);
            if (soon) {
                soon->SetActive(true);
                if (auto* label = soon->FindDeep("Text")) {
                    if (auto* t = label->GetComponent<Text>()) {
                        t->text = GameUtil::GetTextValue("comingSoon", t);
                        t->color = (*theme.startBtnDisable)[1];
                    }
                }
            }
        }
        // Added together with the circle, so both lists keep the same length. With n = 20, circle
        // 5 gets 0.25; without stages the share is 0 instead of a division by zero.
        wayPoints.push_back(n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 0.f);
        circleList.push_back(circle);
    }
    // Opens on the stage held by the flow, which StartLerp updates with each new selection, not on
    // the furthest stage reached.
    UpdateViewStart(GameContext::Of(runtime()).Get<ScreenFlow>().Place().stageIdx);
}

void StageScrollView::UpdateViewStart(int idx) {
    if (circleList.empty()) return;
    // An index outside the list lands on the nearest end: with 21 circles, 25 becomes 20, the
    // coming-soon circle.
    idx = std::clamp(idx, 0, static_cast<int>(circleList.size()) - 1);
    currIdx = nextIdx = idx;
    currVal = wayPoints[static_cast<size_t>(idx)];
    SetCircleScale(idx, 1.f);
    SetContentX(-anchoredMaxPosX * wayPoints[static_cast<size_t>(idx)]);
    SetStartButtonColors(idx);
    SetIdleAnimation(!IsClosed(idx));
    if (Image* bg = cam.get()) bg->color = GameColor::GetTheme(idx).bg;
    SetArrowColors(idx);
    if (StageInfoView* info = stageInfoView.get()) info->InitStageInfoView(idx);
}

bool StageScrollView::IsClosed(int idx) const {
    // The last entry is the coming-soon circle and stays closed even if lastStageIdx reaches it.
    // With 21 circles and lastStageIdx 4, indexes 5 to 20 are closed.
    return lastStageIdx < idx || idx >= static_cast<int>(circleList.size()) - 1;
}

Color StageScrollView::StartColor(int idx) const {
    StageTheme theme = GameColor::GetTheme(idx);
    return IsClosed(idx) ? (*theme.startBtnDisable)[0] : (*theme.buttons)[0];
}

Color StageScrollView::StartTextColor(int idx) const {
    return IsClosed(idx) ? (*GameColor::GetTheme(idx).startBtnDisable)[1] : Color::White();
}

void StageScrollView::SetStartButtonColors(int idx) {
    if (Image* b = startButton.get()) b->color = StartColor(idx);
    if (Text* t = startText.get()) t->color = StartTextColor(idx);
}

void StageScrollView::SetArrowColors(int idx) {
    const Color c = (*GameColor::GetTheme(idx).buttons)[0];
    for (auto& arrow : nextPrevButtons)
        if (arrow) arrow->color = c;
}

void StageScrollView::SetIdleAnimation(bool on) {
    Animator* ani = startBtnAni.get();
    // Leaving early when the state already fits keeps the pulse from restarting on a glide between
    // two open stages.
    if (!ani || ani->enabled() == on) return;
    ani->SetEnabled(on);
    if (on)
        ani->Play(ani->defaultState);
    else
        ani->object()->rect().localScale = {1, 1, 1}; // the pulse stops at rest, not mid-beat
}

Vec2 StageScrollView::CircleScale(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(circleList.size()) || !circleList[static_cast<size_t>(idx)])
        return {1, 1};
    const Vec3 s = circleList[static_cast<size_t>(idx)]->rect().localScale;
    return {s.x, s.y};
}

void StageScrollView::SetCircleScale(int idx, Vec2 s) {
    if (idx < 0 || idx >= static_cast<int>(circleList.size()) || !circleList[static_cast<size_t>(idx)])
        return;
    Vec3& scale = circleList[static_cast<size_t>(idx)]->rect().localScale;
    scale.x = s.x;
    scale.y = s.y;
}

void StageScrollView::SetCircleScale(int idx, float s) { SetCircleScale(idx, Vec2{s, s}); }

float StageScrollView::ContentX() const { return content ? content->rect().anchoredPosition.x : 0.f; }

void StageScrollView::SetContentX(float x) {
    if (Object* c = content.get()) c->rect().anchoredPosition.x = x;
}

Vec2 StageScrollView::ToUnits(Vec2 pixel) const {
    // Dividing by the world scale makes the tap limit independent of the display's resolution: at
    // scale 2 a move of 30 pixels is 15 units, still a tap.
    const float s = object()->rect().WorldMatrix().ScaleX();
    return s > 0 ? pixel * (1 / s) : pixel;
}

bool StageScrollView::OnPointerDown(PointerEvent& e) {
    OnPressedDown(ToUnits(e.position));
    return true;
}

bool StageScrollView::OnPointerUp(PointerEvent& e) {
    OnPressedUp(ToUnits(e.position));
    return true;
}

void StageScrollView::OnPressedDown(Vec2 position) {
    pressPos = position;
    // Colours and scales jump to the target's, but the position is left alone, so a drag starts
    // from where the strip stands.
    StopLerp();
}

void StageScrollView::OnPressedUp(Vec2 position) {
    // A width of 0 means there are no stages, and it would be the divisor of the threshold below.
    if (circleList.empty() || anchoredMaxPosX <= 0) return;
    if (std::abs(position.x - pressPos.x) < kTapUnits && std::abs(position.y - pressPos.y) < kTapUnits) {
        SelectStageController* ctl = controller.get();
        if (ctl && ctl->CanPressStartButton()) ctl->OnPressedStart();
        return;
    }
    // currVal holds the position last reported to OnValueChanged, so d is the distance from the
    // settled circle as a share of the whole travel. With 20 stages at 360, one spacing is 360 /
    // 7200 = 0.05 and the threshold is 0.0035.
    const float d = std::abs(wayPoints[static_cast<size_t>(currIdx)] - currVal);
    int target = currIdx;
    if (d >= stageImgSpace / anchoredMaxPosX * kSnapBackShare) {
        // Any drag past the threshold moves at least one circle: the nearest of the others.
        target = -1;
        // Leaving circle 3 (0.15) for 0.17 picks circle 4, 0.03 away, over circle 2, 0.07 away,
        // although circle 3 itself is nearer. On a tie the lower index wins.
        float best = 0;
        for (int i = 0; i < static_cast<int>(wayPoints.size()); ++i) {
            if (i == currIdx) continue;
            const float dist = std::abs(wayPoints[static_cast<size_t>(i)] - currVal);
            if (target < 0 || dist < best) target = i, best = dist;
        }
        // With a single circle there is no other to go to, so the strip glides back.
        if (target < 0) target = currIdx;
    }
    // Both values must be set before StartLerp, which takes the end position from currVal and the
    // target's look from nextIdx.
    nextIdx = target;
    currVal = wayPoints[static_cast<size_t>(target)];
    StartLerp();
}

void StageScrollView::OnValueChanged(Vec2 val) { currVal = val.x; }

bool StageScrollView::OnScroll(PointerEvent& e) {
    if (runtime().input.pointerHeld) return true; // a finger on the strip decides
    // The sign of the page count gives the direction. No frame passes between several steps, so
    // the content has not moved yet and the last glide covers the whole distance.
    const int pages = wheel_.Feed(WheelPager::Forward(e.scrollDelta), e.scrollSmooth, runtime().time.time);
    for (int i = 0; i < std::abs(pages); ++i)
        OnPressedNextButton(pages > 0);
    return true;
}

void StageScrollView::OnPressedNextButton(bool isNext) {
    if (circleList.empty()) return;
    StopLerp();
    currIdx = nextIdx;
    // At either end the clamp leaves nextIdx equal to currIdx, and the glide merely settles the
    // same circle again.
    nextIdx = std::clamp(nextIdx + (isNext ? 1 : -1), 0, static_cast<int>(circleList.size()) - 1);
    currVal = wayPoints[static_cast<size_t>(nextIdx)];
    StartLerp();
}

void StageScrollView::StartLerp() {
    // The start values are read from the screen, so a glide that follows a drag or an interrupted
    // glide goes on without a jump in position.
    isLerping = true;
    lerpCurrTime = 0;
    releasedPosX = ContentX();
    if (Image* bg = cam.get()) releasedColor = bg->color;
    if (Image* b = startButton.get()) releasedStartButton = b->color;
    if (Text* t = startText.get()) releasedStartTextColor = t->color;
    endPosX = -anchoredMaxPosX * currVal;
    SetIdleAnimation(!IsClosed(nextIdx));
    // Gliding back to the same circle selects nothing new, so title, coin tint, stored place and
    // scales stay untouched.
    if (nextIdx != currIdx) {
        releasedNextVec = CircleScale(nextIdx);
        releasedCurrVec = CircleScale(currIdx);
        if (StageInfoView* info = stageInfoView.get()) info->ChangeTextColor(nextIdx);
        if (CoinArea* coins = coinArea.get()) coins->ChangeShadowColor(nextIdx);
        ScreenFlow& flow = GameContext::Of(runtime()).Get<ScreenFlow>();
        flow.SetPlace({nextIdx, flow.Place().levelIdx});
        SetArrowColors(nextIdx);
    }
}

void StageScrollView::StopLerp() {
    if (!isLerping) return;
    // The order matters when both indexes are the same circle: the second call wins and leaves it
    // at full size.
    SetCircleScale(currIdx, circleDefaultScaler);
    SetCircleScale(nextIdx, 1.f);
    if (Image* bg = cam.get()) bg->color = GameColor::GetTheme(nextIdx).bg;
    SetStartButtonColors(nextIdx);
    isLerping = false;
    currIdx = nextIdx;
}

void StageScrollView::Update() {
    if (!isLerping) return;
    lerpCurrTime += runtime().time.deltaTime;
    // A snapTime of 0 or less finishes at once instead of dividing by zero, and the clamp stops a
    // long frame from overshooting. After 0.15 of 0.3 seconds t is 0.5.
    const float t = std::clamp(snapTime > 0 ? lerpCurrTime / snapTime : 1.f, 0.f, 1.f);
    SetContentX(releasedPosX + (endPosX - releasedPosX) * t);
    if (Image* b = startButton.get()) b->color = Lerp(releasedStartButton, StartColor(nextIdx), t);
    if (Text* txt = startText.get()) txt->color = Lerp(releasedStartTextColor, StartTextColor(nextIdx), t);
    if (Image* bg = cam.get()) bg->color = Lerp(releasedColor, GameColor::GetTheme(nextIdx).bg, t);
    if (nextIdx != currIdx) {
        SetCircleScale(nextIdx, Lerp(releasedNextVec, Vec2{1, 1}, t));
        SetCircleScale(currIdx, Lerp(releasedCurrVec, Vec2{circleDefaultScaler, circleDefaultScaler}, t));
    }
    // By now t was 1, so the final values are already written. currIdx may change only here,
    // because the shrinking above still needs the old circle.
    if (lerpCurrTime >= snapTime) {
        isLerping = false;
        currIdx = nextIdx;
    }
}
