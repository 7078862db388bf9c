#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/ObjectPool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "puzzle/model/AnswerSearch.h"
#include "puzzle/model/LevelInfo.h"

class Text;
class Animator;
class TouchParticle;
class CollectEffect;
class ExampleBlock;
class AnswerCellRoot;
class InGameController;

// The playing field of the in-game screen: lays out the grid of letter blocks and the answer list
// for a level, turns press-drag-release gestures into traces of neighbouring blocks, checks each
// traced word, sends a found word's blocks into its answer row, records collection words, notices
// when the blocks left can spell no answer, and tells the controller when the last answer is found.
// One per in-game screen; it serves every level played there.
class SolvingArea : public Component {
public:
    // Authored with the screen.
    std::vector<std::string> letterBlockTemplates; // one per content language, by CountryType - 1
    std::string answerRowTemplate;
    Ref<Text> showText;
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

    // Run time.
    std::unique_ptr<ObjectPool<ExampleBlock>> examplePool;
    std::unique_ptr<ObjectPool<AnswerCellRoot>> ansCellPool;
    std::vector<Ref<ExampleBlock>> exampleList;
    std::vector<Ref<AnswerCellRoot>> ansList;
    int32_t mapSize = 0;
    std::vector<std::string> answers; // the level's answers, in the answer list's order
    std::vector<std::string> ansDoneList;
    float scaler = 1;
    bool isWaitingResult = false;                 // a category-complete popup is pending or shown
    std::string showString;                       // the trace's letters separated by blanks, as shown
    std::string currAnswer;                       // the trace's letters joined
    std::string currWord;                         // the same, compared for wrong-word repeats
    Ref<ExampleBlock> prevBlock;                  // the last block accepted into the trace
    std::vector<Ref<ExampleBlock>> selectedBlock; // the trace, in order
    int32_t currAnsIdx = 99;                      // the answer found last; 99 when none
    int32_t showCollectingDoneIdx = 99; // the category completed by the last found word; 99 when none
    bool isCheckOnce = false;           // the unsolvable grid was noticed once since the last notice
    int32_t currWrongCnt = 0;           // how many times in a row currWrongWord was traced
    std::string currWrongWord;
    float playTime = 0; // hint-nudge timer
    bool isFirstHintRot = true;

    bool isInit() const { return isInit_; }
    bool isPressed() const { return isPressed_; }
    bool isEffecting() const { return isEffecting_; }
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
    void ShowCollectingDonePopup();
    // The primary pointer's state.
    void SetIsPressed(bool isPress);
    // Offers a block to the trace.
    void PressedCheckTextBlock(ExampleBlock* block);
    // True when some answer can still be spelled from the blocks not found.
    bool CanFindAnswer();

private:
    // Block layout of a grid size: width and top-left block centre.
    struct Layout {
        float width, x0, y0;
    };
    static Layout LayoutFor(int32_t size);
    void LayOutAnswers(std::vector<std::string>& levelAnswers);
    void LayOutBlocks(const LevelGrid& map);
    void RestoreHints();
    void UnPressAndCheckTextBlocks();
    void CheckCollecting();
    void RunNotices();
    void NudgeHintButton(float dt);
    void ClearTrace();

    std::vector<std::string> upperAnswers_; // the answers' upper-case forms, compared with traces
    AnswerSearch search_;
    std::vector<AnswerSearch::Block> searchBlocks_;
    bool isInit_ = false;
    bool isPressed_ = false;
    bool isEffecting_ = false;
};
