// Placeholder bodies so the rooms that call the grid build; the letter grid replaces them.
#include "puzzle/SolvingArea.h"

#include "playerdata/CollectEffect.h"
#include "puzzle/AnswerCellRoot.h"
#include "puzzle/ExampleBlock.h"

void SolvingArea::Awake() {}
void SolvingArea::Update() {}
void SolvingArea::InitSolvingArea(const LevelGrid&, std::vector<std::string>& levelAnswers) {
    answers = levelAnswers;
    isInit_ = true;
}
void SolvingArea::ReleaseSolvingArea() { isInit_ = false; }
void SolvingArea::ResetTextBlocks() {}
bool SolvingArea::UseHint() { return false; }
void SolvingArea::ShowCollectingDonePoup() {}
void SolvingArea::SetIsPressed(bool isPress) { isPressed_ = isPress; }
void SolvingArea::PressedCheckTextBlock(ExampleBlock*) {}
bool SolvingArea::CanFindAnswer() { return true; }
