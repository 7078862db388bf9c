/*
 * Runs the play of one level: it lays out the blocks and answer rows, follows the finger, and
 * judges the traced word on release. Blocks report themselves through PressedCheckTextBlock while
 * a press is on; Update sees the release and starts the check, which marks an answer found or
 * shakes the blocks. The trace is shared by these steps and is cleared only after all of them have
 * read it. Awake makes the pools that InitSolvingArea draws from, and ReleaseSolvingArea returns
 * the level to them.
 */
#include "puzzle/SolvingArea.h"

#include <algorithm>
#include <cmath>

#include "base/CountryType.h"
#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "collection/CollectReward.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/SoundManager.h"
#include "frame/Toast.h"
#include "frame/TouchParticle.h"
#include "frame/UiBuild.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "puzzle/AnswerHints.h"
#include "puzzle/BoardRoom.h"
#include "puzzle/CollectEffect.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/InGameController.h"
#include "puzzle/model/LetterText.h"

namespace {
// The least room between the last answer row and the button bar.
constexpr float kAnswerBarGap = 26;
// The share of a block that catches the finger while a word is traced, so a diagonal stroke does
// not clip the blocks beside its path.
constexpr float kTracingTouchArea = 0.7f;
} // namespace

GameContext& SolvingArea::Game() const { return GameContext::Of(runtime()); }

bool SolvingArea::InPlay() const { return controller && controller->isPlaying(); }

void SolvingArea::Awake() {
    const CountryType ct = Game().country.currCountryType();
    // Language values start at 1, so value 1 takes template 0. A value of 0 wraps to a huge
    // unsigned number, which the range check below also catches.
    auto index = static_cast<std::size_t>(static_cast<int32_t>(ct) - 1);
    if (index >= letterBlockTemplates.size()) {
        Log::Error(std::string("[QZ] no letter block for the content language ") + CountryTypeName(ct));
        index = 0;
    }
    if (!letterBlockTemplates.empty()) blocks_.MakePool(letterBlockTemplates[index], object());
    answers_.MakePool(answerRowTemplate, ansCellParent ? ansCellParent.get() : object());
}

void SolvingArea::Update() {
    if (!isInit_) return;
    const Input& in = runtime().input;
    // A press anywhere counts, so a finger that lands between blocks and slides onto one traces.
    if (in.pointerDown && !isPressed_) isPressed_ = true;
    // Tested after the press, so a tap that begins and ends within one frame still finishes as a
    // release.
    if (in.pointerUp) SetIsPressed(false);
    if (nudge_.Tick(runtime().time.deltaTime, hintRotateStartTime, hintRotateInterval) && hintButtonAni)
        hintButtonAni->Play("Rotate10");
}

void SolvingArea::InitSolvingArea(const LevelGrid& map, std::vector<std::string>& levelAnswers) {
    // A level left laid out goes back to the pools first, so no block is lost.
    if (isInit_ || !blocks_.blocks().empty() || !answers_.rows().empty()) ReleaseSolvingArea();
    ClearTrace();
    isPressed_ = false;
    collecting_.Reset();
    nudge_.Reset();
    notices_.Reset();

    GameContext& game = Game();
    if (showText && !levelAnswers.empty())
        showText->font = game.country.GetCurrFontByCurrCountry(levelAnswers.front());
    // The answers go first because their scaler is passed to the blocks. FitToRoom measures both,
    // so it follows them, and kept hints need the rows to be there.
    answers_.Lay(levelAnswers, runtime().device.languageTag);
    blocks_.Lay(map, this, answers_.scaler());
    FitToRoom();
    if (GameUtil::IsLastStage(runtime())) AnswerHints(answers_, game.store).RevealKept();
    isInit_ = true;
    // A reward its category earned but a closed screen or a kill kept from being stored.
    CollectReward::PayOutstanding(game);
}

void SolvingArea::ReleaseSolvingArea() {
    if (touchParticle) touchParticle->OffParticle();
    blocks_.Release();
    answers_.Release();
    if (collectEffect) collectEffect->ReleaseCollectEffect();
    // The nudge may be cut off halfway through its turn, so the button is set straight by hand.
    if (hintButtonAni) hintButtonAni->rect().localRotation = 0;
    if (resetButtonAni) {
        resetButtonAni->rect().SetLocalPosition({170, -40, 0});
        resetButtonAni->rect().localScale = {1, 1, 1};
    }
    ClearTrace();
    isPressed_ = false;
    isInit_ = false;
}

void SolvingArea::ResetTextBlocks() {
    blocks_.Restart();
    answers_.Restart();
    nudge_.Restart();
    notices_.Reset();
    if (resetButtonAni) resetButtonAni->SetBool("isJumping", false);
}

bool SolvingArea::UseHint() {
    // Only the challenging level keeps its hints across a restart.
    return AnswerHints(answers_, Game().store).RevealOne(GameUtil::IsLastStage(runtime()));
}

void SolvingArea::ShowCollectingDonePoup() {
    // The popup can outlive this screen, so its callback holds a Ref and does nothing once the
    // grid is gone.
    collecting_.ShowPending(Game().popups, [grid = Ref<SolvingArea>(this)] {
        if (grid) grid->collecting_.Closed();
    });
}

void SolvingArea::SetIsPressed(bool isPress) {
    // Repeated calls with the same state end here, so one release checks the word once.
    if (isPressed_ == isPress) return;
    isPressed_ = isPress;
    if (isPress) return;
    if (touchParticle) touchParticle->OffParticle();
    UnPressAndCheckTextBlocks();
}

void SolvingArea::PressedCheckTextBlock(ExampleBlock* block) {
    if (!isPressed_ || !block) return;
    if (trace_.empty()) blocks_.SetTouchArea(kTracingTouchArea);
    // Take can refuse a block; only an accepted one gets the press effect and changes the shown
    // text.
    if (!blocks_.Holds(block) || !trace_.Take(*block)) return;
    block->PressBlockEffect();
    if (trace_.blocks().size() == 1 && touchParticle) touchParticle->OnParticle();
    if (showText) showText->text = trace_.shown();
}

void SolvingArea::UnPressAndCheckTextBlocks() {
    if (trace_.empty()) return;
    // The search covers answers not found yet, so tracing a found word again counts as wrong.
    const std::size_t found = answers_.Unfound(trace_.letters());
    bool cleared = false;
    if (found != AnswerList::npos) {
        answers_.MarkFound(found);
        Game().sound.PlayEffect(EffectSound::CardAnswer, 0.4f);
        notices_.Right();
        // Landing and collecting both read the trace, so they must run before ClearTrace below.
        LandInRow(found);
        const bool collected = CheckCollecting();
        if (answers_.AllFound()) {
            cleared = true;
            if (InGameController* ctl = controller.get()) ctl->ClearGame(collected);
        }
    } else {
        notices_.Wrong(trace_.letters());
        blocks_.ShakePressed();
    }
    blocks_.SetTouchArea(1);
    ClearTrace();
    // A cleared level skips the notices, so no hint to restart appears over the finished board.
    if (!cleared) RunNotices();
}

void SolvingArea::LandInRow(std::size_t answer) {
    AnswerCellRoot* row = answers_.Row(answer);
    const std::vector<Ref<ExampleBlock>>& traced = trace_.blocks();
    // The letter's place in the trace is also its cell index, so a missing block is skipped
    // without shifting those after it. A block with no cell to go to is still released as found.
    for (std::size_t k = 0; k < traced.size(); ++k) {
        ExampleBlock* block = traced[k].get();
        if (!block) continue;
        block->UnPressBlockEffect(true);
        if (!row || int(k) >= row->GetCellCount()) continue;
        const Vec2 to = row->GetPositionFromIndex(int(k));
        block->MoveToAnswerCell(to.x, to.y);
        if (AnswerCell* cell = row->cellList[k].get()) cell->isOnExampleBlock = true;
    }
}

bool SolvingArea::CheckCollecting() {
    const WordCollecting::Found got = collecting_.Record(Game(), trace_.letters());
    if (got == WordCollecting::Found::Nothing) return false;
    // The two-second wait lets the 1.5 second collection clip finish before the popup covers it.
    if (got == WordCollecting::Found::CompletedCategory) Invoke([this] { ShowCollectingDonePoup(); }, 2);
    StartCollectEffect();
    return true;
}

void SolvingArea::StartCollectEffect() {
    if (!collectEffect) return;
    Vec2 at{};
    if (AnswerCellRoot* row = answers_.Row(std::size_t(answers_.lastFound())))
        at = row->rect().localPosition().xy();
    // The row's position is relative to the list, so it is scaled and moved into the space the
    // list stands in. With a list at y -200 and scale 1.2, a row at -100 ends up at -320.
    if (ansCellParentTrs) {
        const RectTransform& list = ansCellParentTrs->rect();
        at = at * list.localScale.x + list.localPosition().xy();
    }
    std::vector<ExampleBlock*> blocks;
    for (const Ref<ExampleBlock>& b : trace_.blocks())
        if (b) blocks.push_back(b.get());
    collectEffect->StartCollectEffect(at, int(LetterText::Utf16Length(trace_.letters())), answers_.scaler(),
                                      blocks);
}

void SolvingArea::FitToRoom() {
    Object* board = object();
    Object* view = board->parent();
    // When the rows hang on the board itself there is no separate list, otherwise the same object
    // would be moved and scaled twice.
    Object* list = ansCellParentTrs && ansCellParentTrs.get() != board ? ansCellParentTrs.get() : nullptr;
    if (!view) return;
    // Measured as laid out for the phone; the level before may have grown it.
    for (Object* o : {board, list})
        if (o) {
            // Undoes the last fit first, since measuring an already grown board would add one
            // level's growth to the next.
            o->rect().localScale = {1, 1, 1};
            o->rect().anchoredPosition.y -= roomShift_;
        }
    if (list) list->rect().anchoredPosition.y -= listLift_;
    if (collectEffect) collectEffect->rect().localScale = {1, 1, 1};
    roomShift_ = 0;
    listLift_ = 0;

    // The limits start inverted, so any real rectangle replaces them. A size 5 grid on a board at
    // 0 has its first block centred at (-220, 390) and 100 wide, giving a top of 440 and a half
    // width of 270.
    float top = -1e9f, bottom = 1e9f, half = 0;
    auto reach = [&](Vec2 c, Vec2 size) {
        top = std::max(top, c.y + size.y / 2);
        bottom = std::min(bottom, c.y - size.y / 2);
        half = std::max(half, std::abs(c.x) + size.x / 2);
    };
    if (blocks_.blocks().empty()) return;
    const float width = LetterBlocks::LayoutFor(blocks_.size()).width;
    const Vec2 boardAt = board->rect().localPosition().xy();
    for (const Ref<ExampleBlock>& b : blocks_.blocks())
        if (b) reach(boardAt + b->oriPos, {width, width});
    const Vec2 listAt = list ? list->rect().localPosition().xy() : boardAt;
    for (const Ref<AnswerCellRoot>& r : answers_.rows())
        if (r) reach(listAt + r->rect().localPosition().xy(), r->rect().sizeDelta * r->rect().localScale.x);
    // Still inverted means that no block or row was measured.
    if (top < bottom) return;

    // Between the trace's letters and the bottom bar.
    float roomTop = top, roomBottom = bottom;
    if (Text* t = showText.get()) roomTop = t->rect().localPosition().y - t->rect().sizeDelta.y / 2;
    if (Object* bar = view->Find("BottomBar"))
        roomBottom = bar->rect().localPosition().y + bar->rect().sizeDelta.y / 2 + kAnswerBarGap;
    // The canvas is fitted first because its width is read on the next line.
    UiBuild::FitCanvasToScreen(view);
    const Vec2 fit = BoardRoom::Fit(view->rect().Size().x, top, bottom, half, roomTop, roomBottom);
    if (fit.x <= 1) {
        // A crowded list that reaches down to the bar moves up into the room under the grid.
        if (list && bottom < roomBottom) {
            // If the rows end at -540 and the room at -494, the list rises by 46. The amount is
            // kept so the next fit can take it back.
            listLift_ = roomBottom - bottom;
            list->rect().anchoredPosition.y += listLift_;
        }
        return;
    }
    for (Object* o : {board, list})
        if (o) {
            // Board and list share one scale and one shift. The effect takes the same scale below,
            // to match the enlarged rows it plays over.
            o->rect().localScale = {fit.x, fit.x, 1};
            o->rect().anchoredPosition.y += fit.y;
        }
    if (collectEffect) collectEffect->rect().localScale = {fit.x, fit.x, 1};
    roomShift_ = fit.y;
}

void SolvingArea::RunNotices() {
    const TraceNotices::Due due = notices_.After(CanFindAnswer(), wrongCntMax);
    ToastManager& toasts = Game().toasts;
    if (due.stuckToast) toasts.PushMessage("gameRule2");
    // The hop goes on until ResetTextBlocks clears the flag.
    if (due.jump && resetButtonAni) resetButtonAni->SetBool("isJumping", true);
    if (due.repeatToast) toasts.PushMessage("gameRule1");
}

bool SolvingArea::CanFindAnswer() { return blocks_.CanSpellAny(answers_.answers()); }

void SolvingArea::ClearTrace() {
    trace_.Clear();
    if (showText) showText->text.clear();
}
