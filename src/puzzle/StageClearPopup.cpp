/*
 * Fills the popup's pictures, texts and colours from the last stage reached, then runs its
 * closing. ShowPopup dresses it and ShowDone starts the clip. OnCanSkipEvent then opens the skip
 * point and starts AutoHide, which ends in the same OnPressedSkip as a tap, so both ways of
 * closing pass the canSkip check.
 */
#include "puzzle/StageClearPopup.h"

#include <algorithm>

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "frame/StageTitle.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"

void StageClearPopup::ShowPopup() {
    canSkip = false;
    const int s = GameContext::Of(runtime()).store.GetLastStageLevel().stageIdx;
    // A stage past the last picture keeps the last one: with 5 sprites, index 7 shows sprite 4.
    if (Image* img = stageImg.get(); img && !stageSprite.empty())
        img->sprite = stageSprite[std::clamp(s, 0, int(stageSprite.size()) - 1)];
    if (Image* img = ribbonImg.get(); img && !ribbonSprite.empty()) img->sprite = ribbonSprite[size_t(s % 3)];
    // The stage's name as everywhere else; no badge stands beside it here.
    if (Text* t = stageText.get())
        t->text =
            StageTitle(s, ChineseStagePhone(GameContext::Of(runtime()).country), StageTitlePlace::Alone, *t);
    if (Text* t = unlockText.get()) {
        t->text = GameUtil::GetTextValue("unlock", t);
        t->color = GameColor::GetTheme(s).bg;
    }
    // The particles take their colour from the screen's current place plus one, not from `s`: at
    // stage index 2 they use theme 3.
    const Color ribbon =
        GameColor::GetTheme(GameContext::Of(runtime()).Get<ScreenFlow>().Place().stageIdx + 1).ribbon;
    for (auto& p : particles)
        if (p) p->color = ribbon;
    BasePopup::ShowPopup();
}

void StageClearPopup::ShowDone() {
    BasePopup::ShowDone();
    if (Animator* a = ani.get()) a->Play("StageClearPopup");
}

void StageClearPopup::HidePopup() {
    BasePopup::HidePopup();
    canSkip = false;
    // Ends an AutoHide still waiting, so its delay cannot run on into a later showing.
    StopAllRoutines();
}

void StageClearPopup::OnCanSkipEvent() {
    // The clip plays on after a close; a closed popup has no skip point left.
    if (!isShown()) return;
    canSkip = true;
    StartRoutine(AutoHide());
}

Routine StageClearPopup::AutoHide() {
    co_await WaitForSeconds{autoHideDelay};
    OnPressedSkip();
}

void StageClearPopup::OnPressedSkip() {
    if (!canSkip) return;
    // Itself, not whatever has come up over it since.
    GameContext::Of(runtime()).popups.Close(*this);
}
