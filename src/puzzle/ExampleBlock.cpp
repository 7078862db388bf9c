/*
 * Carries one letter block through a level: laid out at its home, pressed into a trace, then
 * either kept as an answer or shaken and put back, and finally reset or released. Pointer events
 * are filtered by the block's own flags and by the grid's play and press state, then handed to
 * PressedCheckTextBlock, so the grid decides what a press does to the trace. Awake has to run
 * before a block is laid out, because it sets the rectangle that layout moves and scales.
 */
#include "puzzle/ExampleBlock.h"

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/SoundManager.h"
#include "gameui/GameContext.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/SolvingArea.h"

namespace {
// Every rectangle of the block's tree, inactive ones too, the block's own first.
template <class Fn> void ForEachRect(Object* o, Fn&& fn) {
    fn(o);
    for (int i = 0; i < o->childCount(); ++i)
        ForEachRect(o->GetChild(i), fn);
}
} // namespace

void ExampleBlock::Awake() {
    rectTrs = &rect();
    // The end of a shake arrives only as this named event; isShaking stays set until it comes or
    // the block is released.
    if (ani)
        ani->onEvent = [this](const std::string& name) {
            if (name == "OnWrongEffectEnd") OnWrongEffectEnd();
        };
}

void ExampleBlock::InitExampleBlock(const std::string& word, float width, Pos2 pos, float oriPos_x,
                                    float oriPos_y, SolvingArea* parent, float scaler) {
    InitTextBlock(word);
    rectTrs->localScale = {0, 0, 1};
    rectTrs->SetLocalPosition({oriPos_x, oriPos_y, 0});
    solvingArea = parent;
    // Stored before the SetScale call at the end, which makes its tween id from this position.
    oriPos = {oriPos_x, oriPos_y};
    smallScaler = scaler;
    myPos = pos;
    isUsed = false;
    isDone = false;
    CatchPointer(true);
    if (shadow) shadow->effectColor = GameColor::GetCurrTheme(runtime()).boxDropShadow;

    // Latin capitals sit high in their line, so the English letter drops a little; Chinese
    // characters fill more of their square.
    const CountryType ct = GameContext::Of(runtime()).country.currCountryType();
    const bool chinese = ct == CountryType::SimpleChniese || ct == CountryType::TraditionalChniese;
    const float letterArea = (chinese ? 0.9f : 0.8f) * width;
    // With a width of 100 the letter's square is 80 units, or 90 for Chinese, and the default
    // letterSize gives a font size of 55. The English letter sits at 100 / -25 - 4 = -8.
    // Rectangles without a Text, the touch area among them, become the full 100.
    ForEachRect(object(), [&](Object* o) {
        if (Text* t = o->GetComponent<Text>()) {
            o->rect().sizeDelta = {letterArea, letterArea};
            t->fontSize = letterSize * width;
            if (ct == CountryType::English) o->rect().SetLocalPosition({0, width / -25 - 4, 0});
        } else {
            o->rect().sizeDelta = {width, width};
        }
    });
    SetScale(1, 0.2f);
}

void ExampleBlock::SetScale(float endScale, float time) {
    TweenManager& tweens = *runtime().tweens;
    // Completing the old tween puts the scale at its end value, so two tweens never pull on it
    // together.
    tweens.CompleteById(TweenId(oriPos));
    tweens.Scale(object(), endScale, time).SetId(TweenId(oriPos));
}

void ExampleBlock::PressBlockEffect() {
    // From here OnEnterBlock ignores the block, so a trace passing over it again does not offer it
    // twice.
    isUsed = true;
    SetBgColor(GameColor::GetCurrTheme(runtime()).card, 0.2f);
    SetTextColor(Color::White(), 0.2f);
    if (shadow) shadow->SetEnabled(false);
    SetScale(0.9f, 0.1f);
    GameContext::Of(runtime()).sound.PlayEffect(EffectSound::CardTouch);
}

void ExampleBlock::UnPressBlockEffect(bool isAnswer) {
    if (isAnswer) {
        isDone = true;
        CatchPointer(false);
        // A press tween still running would overwrite the scale set below, so it is finished
        // first.
        runtime().tweens->CompleteById(TweenId(oriPos));
        // The size of an answer cell in the answer list.
        const float s = 65 / rectTrs->Size().x * smallScaler;
        // For a block 130 wide and a smallScaler of 0.8, s is 65 / 130 * 0.8 = 0.4.
        rectTrs->localScale = {s, s, 1};
        HomeColours(0.2f);
    } else {
        // The block is free again, but isShaking keeps it out of a new trace until the shake has
        // ended.
        isUsed = false;
        isShaking = true;
        if (ani) ani->Play("Shake");
    }
}

void ExampleBlock::OnWrongEffectEnd() {
    isShaking = false;
    if (shadow) shadow->SetEnabled(true);
    HomeColours(0.2f);
    SetScale(1, 0.1f);
}

void ExampleBlock::MoveToAnswerCell(float endPos_x, float endPos_y) {
    // Both flags are set here as well, so a block that was never traced also counts as found.
    isUsed = true;
    isDone = true;
    // Drawn above the grid on its way, it must not take a press meant for a block it passes over.
    CatchPointer(false);
    object()->SetAsLastSibling();
    // The callback keeps its own Ref and tests it on landing, rather than reaching through the
    // block.
    Ref<Object> sparkle = particle;
    runtime()
        .tweens->Move(object(), {endPos_x, endPos_y, 0}, 0.45f)
        .SetEase(Ease::OutQuad)
        .OnComplete([sparkle] {
            if (sparkle) sparkle->SetActive(true);
        });
}

void ExampleBlock::ResetExampleBlock() {
    StopMoving();
    rectTrs->SetLocalPosition({oriPos.x, oriPos.y, 0});
    rectTrs->localScale = {0, 0, 1};
    if (shadow) shadow->SetEnabled(true);
    if (particle) particle->SetActive(false);
    isUsed = false;
    isDone = false;
    CatchPointer(true);
    HomeColours(0.2f);
    SetScale(1, 0.2f);
}

void ExampleBlock::ReleaseExampleBlock() {
    StopMoving();
    rectTrs->SetLocalPosition({oriPos.x, oriPos.y, 0});
    rectTrs->localScale = {1, 1, 1};
    if (shadow) shadow->SetEnabled(true);
    if (particle) particle->SetActive(false);
    isUsed = false;
    isDone = false;
    CatchPointer(true);
    // A shake cut short by the release would never send its end; the pooled block starts at rest.
    isShaking = false;
    if (ani) ani->Play("Idle");
    // A time of 0 leaves no fade to run on after the block has gone back.
    HomeColours(0);
}

void ExampleBlock::SetRayTouchArea(float scaler) {
    if (rayTouch) rayTouch->rect().localScale = {scaler, scaler, 1};
}

void ExampleBlock::OnPressedBlock() {
    SolvingArea* grid = solvingArea.get();
    if (!grid || !grid->InPlay()) return;
    // A press already under way wins: a second one cannot start another trace.
    if (grid->isPressed() || isDone || isShaking) return;
    // Raised before the block is offered, so the grid handles the first letter with the trace
    // already open.
    grid->SetIsPressed(true);
    grid->PressedCheckTextBlock(this);
}

void ExampleBlock::OnEnterBlock() {
    SolvingArea* grid = solvingArea.get();
    if (!grid || !grid->InPlay()) return;
    if (isUsed || isDone) return;
    if (grid->isPressed() && !isShaking) grid->PressedCheckTextBlock(this);
}

void ExampleBlock::OnScaleUpAndDown() {
    if (ani) ani->Play("ScaleUpAndDown");
}

bool ExampleBlock::OnPointerDown(PointerEvent&) {
    OnPressedBlock();
    return true;
}

bool ExampleBlock::OnPointerEnter(PointerEvent&) {
    OnEnterBlock();
    return true;
}

void ExampleBlock::HomeColours(float time) {
    SetBgColor(Color::White(), time);
    SetTextColor(Color::Black(), time);
}

void ExampleBlock::CatchPointer(bool on) {
    if (Graphic* touch = rayTouch ? rayTouch->GetComponent<Graphic>() : nullptr) touch->raycastTarget = on;
}

void ExampleBlock::StopMoving() {
    // A flight or a growth still running would carry the block away from where it is put.
    runtime().tweens->Kill(object());
}
