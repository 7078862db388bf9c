#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "puzzle/AnswerList.h"
#include "puzzle/HintNudge.h"
#include "puzzle/LetterBlocks.h"
#include "puzzle/TraceNotices.h"
#include "puzzle/WordCollecting.h"
#include "puzzle/WordTrace.h"
#include "puzzle/model/LevelInfo.h"

class Text;
class Animator;
class TouchParticle;
class CollectEffect;
class ExampleBlock;
class InGameController;
class GameContext;

// The playing field of the in-game screen: lays a level's letter blocks and answer list out, turns
// press-drag-release gestures into traces, sends a found word's blocks into its answer row, and
// tells the controller when the last answer is found. Its parts keep the state of each job; this
// is where the pointer and the level's steps reach them. One per in-game screen; it serves every
// level played there.
class SolvingArea : public Component {
public:
    // Authored with the screen.
    std::vector<std::string> letterBlockTemplates; // one per content language, by CountryType - 1
    std::string answerRowTemplate;
    Ref<Text> showText; // the trace's letters, above the grid
    Ref<Object> ansCellParent;
    Ref<CollectEffect> collectEffect;
    Ref<TouchParticle> touchParticle;
    Ref<Animator> resetButtonAni;
    Ref<Animator> hintButtonAni;
    float hintRotateStartTime = 15;
    float hintRotateInterval = 10;
    int32_t wrongCntMax = 3;
    Ref<Object> ansCellParentTrs;
    // The screen's controller, handed in by its builder: it says whether a level is in play and
    // hears of the last answer.
    Ref<InGameController> controller;

    bool isInit() const { return isInit_; }
    bool isPressed() const { return isPressed_; }
    // True while a level is in play (the blocks take the pointer only then).
    bool InPlay() const;

    void Awake() override;
    void Update() override;

    // Lays out a level. `levelAnswers` is the level's own answer list: it is sorted in place into
    // the answer list's order, so a level played again starts from that order.
    void InitSolvingArea(const LevelGrid& map, std::vector<std::string>& levelAnswers);
    // Returns every block and answer row to the pools; no level is laid out afterwards.
    void ReleaseSolvingArea();
    // Starts the level again: every block home, covered marks cleared, revealed letters kept.
    void ResetTextBlocks();
    // Reveals one letter; false when nothing is left to reveal.
    bool UseHint();
    // Shows the pending category-complete popup, if any.
    void ShowCollectingDonePoup();
    // The primary pointer's state.
    void SetIsPressed(bool isPress);
    // Offers a block to the trace.
    void PressedCheckTextBlock(ExampleBlock* block);
    // True when some answer can still be spelled from the blocks not found.
    bool CanFindAnswer();

    // The parts, to read.
    const LetterBlocks& letterBlocks() const { return blocks_; }
    const AnswerList& answerList() const { return answers_; }
    const WordTrace& trace() const { return trace_; }
    const TraceNotices& notices() const { return notices_; }
    const HintNudge& hintNudge() const { return nudge_; }
    const WordCollecting& collecting() const { return collecting_; }

private:
    GameContext& Game() const;
    void UnPressAndCheckTextBlocks();
    void LandInRow(std::size_t answer);
    bool CheckCollecting();
    void StartCollectEffect();
    // Grows the laid-out level into the room a screen wider than a phone leaves it.
    void FitToRoom();
    void RunNotices();
    void ClearTrace();

    LetterBlocks blocks_;
    AnswerList answers_;
    WordTrace trace_;
    TraceNotices notices_;
    HintNudge nudge_;
    WordCollecting collecting_;
    bool isInit_ = false;
    bool isPressed_ = false;
    float roomShift_ = 0; // how far FitToRoom moved the grid and the answer list up
    float listLift_ = 0;  // how far FitToRoom moved the answer list alone up, off the bar
};
