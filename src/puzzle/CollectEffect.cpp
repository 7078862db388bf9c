/*
 * Plays the effect for a collected word: a bar stretches over the word, then a sound, an animation
 * and the blocks' own scaling start together. StartCollectEffect resets the parts and starts
 * Sequence, which works on the blocks kept in scaleBlocks. OnShakeCollectIcon hides the bar again,
 * and ReleaseCollectEffect puts icon, star and outline back to their resting state.
 */
#include "puzzle/CollectEffect.h"

#include "frame/GameColor.h"
#include "frame/SoundManager.h"
#include "gameui/GameContext.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "puzzle/ExampleBlock.h"

void CollectEffect::StartCollectEffect(Vec2 onPos, int wordSize, float scaler,
                                       const std::vector<ExampleBlock*>& blocks) {
    const Color tint = GameColor::GetCurrTheme(runtime()).collecting;
    for (Ref<Image>& img : colorImg)
        if (img) {
            img->color = tint;
            img->rect().localScale = {0, 0, 0};
        }
    const Vec3 at = rect().localPosition();
    rect().SetLocalPosition({onPos.x, onPos.y, at.z});
    if (Object* bar = outLineImgTrs.get()) {
        runtime().tweens->Kill(bar); // an earlier run's stretch
        bar->SetActive(true);
        bar->rect().localScale = {0, 1, 1};
        // One block's width plus a step of 72 for each further letter, all scaled: three letters
        // at scaler 1 give 100 + 2 * 72 = 244.
        bar->rect().sizeDelta = {100 * scaler + (65 * scaler + 7 * scaler) * float(wordSize - 1),
                                 100 * scaler};
    }
    scaleBlocks.clear();
    for (ExampleBlock* b : blocks)
        scaleBlocks.push_back(b);
    // The animator stays off until Sequence has stretched the bar.
    if (collectAni) collectAni->SetEnabled(false);
    // A run still under way is stopped first, or two sequences would play over the same bar and
    // blocks.
    StopRoutine(sequence_);
    sequence_ = StartRoutine(Sequence());
}

Routine CollectEffect::Sequence() {
    co_await WaitForSeconds{kOutlineDelay};
    // Without a bar the sound and animation follow right after the delay.
    if (Object* bar = outLineImgTrs.get())
        co_await runtime().tweens->ScaleX(bar, 1, kOutlineStretch).SetOwner(this).WaitForCompletion();
    GameContext::Of(runtime()).sound.PlayEffect(EffectSound::Collecting);
    if (collectAni) {
        collectAni->SetEnabled(true);
        collectAni->Play("CollectEffect");
    }
    // Each reference is checked again because a block may have gone during the waits.
    for (Ref<ExampleBlock>& b : scaleBlocks)
        if (b) b->OnScaleUpAndDown();
}

void CollectEffect::OnShakeCollectIcon() {
    if (collectIconAni) collectIconAni->Play("CollectIcon");
    if (outLineImgTrs) outLineImgTrs->SetActive(false);
}

void CollectEffect::ReleaseCollectEffect() {
    if (collectIconAni) {
        collectIconAni->rect().localScale = {1, 1, 1};
        collectIconAni->rect().SetLocalPosition(kIconRest);
    }
    if (starOutline) starOutline->rect().localScale = {0, 0, 0};
    if (starTrs) {
        starTrs->rect().SetLocalPosition({0, 0, 0});
        starTrs->rect().localScale = {0, 0, 0};
    }
    if (outLine) {
        outLine->color = Color::White();
        outLine->rect().localScale = {0, 0, 0};
        outLine->object()->SetActive(false);
    }
}
