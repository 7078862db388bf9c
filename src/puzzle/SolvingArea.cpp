#include "puzzle/SolvingArea.h"

#include "collection/CollectDetailPopup.h"

#include <algorithm>

#include "base/CountryType.h"
#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "collection/CollectReward.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/SoundManager.h"
#include "frame/Toast.h"
#include "frame/TouchParticle.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/text/CultureCase.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/CollectEffect.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/InGameController.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/LetterText.h"

namespace {
constexpr int32_t kNone = 99;
// The share of a block that catches the finger while a word is traced, so a diagonal stroke does
// not clip the blocks beside its path.
constexpr float kTracingTouchArea = 0.7f;

std::size_t Letters(const std::string& word) { return LetterText::SplitLetters(word).size(); }

GridCell CellOf(const ExampleBlock& b) { return {b.myPos.y, b.myPos.x}; }
} // namespace

SolvingArea::Layout SolvingArea::LayoutFor(int32_t size) {
    switch (size) {
    case 2:
        return {250, -130, 290};
    case 3:
        return {170, -180, 340};
    case 4:
        return {125, -200, 350};
    case 5:
        return {100, -220, 390};
    case 6:
        return {80, -225, 400};
    default:
        Log::Error("맵 사이즈가 올바르지 않습니다!!!");
        return {0, 0, 0};
    }
}

void SolvingArea::Awake() {
    const CountryType ct = GameContext::Of(runtime()).country.currCountryType();
    auto index = static_cast<std::size_t>(static_cast<int32_t>(ct) - 1);
    if (index >= letterBlockTemplates.size()) {
        Log::Error(std::string("[QZ] no letter block for the content language ") + CountryTypeName(ct));
        index = 0;
    }
    Object* rows = ansCellParent ? ansCellParent.get() : object();
    if (!letterBlockTemplates.empty())
        examplePool = std::make_unique<ObjectPool<ExampleBlock>>(letterBlockTemplates[index], "Example",
                                                                 object(), 2, 6);
    ansCellPool = std::make_unique<ObjectPool<AnswerCellRoot>>(answerRowTemplate, "ansCell", rows, 3, 2);
}

bool SolvingArea::InPlay() const { return controller && controller->isPlaying(); }

void SolvingArea::Update() {
    if (!isInit_) return;
    const Input& in = runtime().input;
    // A press anywhere counts, so a finger that lands between blocks and slides onto one traces.
    if (in.pointerDown && !isPressed_) isPressed_ = true;
    if (in.pointerUp) SetIsPressed(false);
    NudgeHintButton(runtime().time.deltaTime);
}

void SolvingArea::InitSolvingArea(const LevelGrid& map, std::vector<std::string>& levelAnswers) {
    // A level left laid out goes back to the pools first, so no block is lost.
    if (isInit_ || !exampleList.empty() || !ansList.empty()) ReleaseSolvingArea();
    mapSize = static_cast<int32_t>(map.size());
    for (const auto& row : map)
        mapSize = std::max(mapSize, static_cast<int32_t>(row.size()));

    ClearTrace();
    isPressed_ = false;
    isWaitingResult = false;
    playTime = 0;
    isFirstHintRot = true;
    isCheckOnce = false;
    showCollectingDoneIdx = kNone;
    currAnsIdx = kNone;
    scaler = 1;
    currWrongCnt = 0;
    currWrongWord.clear();
    ansDoneList.clear();

    if (showText && !levelAnswers.empty())
        showText->font = GameContext::Of(runtime()).country.GetCurrFontByCurrCountry(levelAnswers.front());
    LayOutAnswers(levelAnswers);
    LayOutBlocks(map);
    if (GameUtil::IsLastStage()) RestoreHints();
    isInit_ = true;
    // A reward its category earned but a closed screen or a kill kept from being stored.
    CollectReward::PayOutstanding(GameContext::Of(runtime()));
}

void SolvingArea::LayOutAnswers(std::vector<std::string>& levelAnswers) {
    const std::size_t n = levelAnswers.size();
    auto longer = [](const std::string& a, const std::string& b) { return Letters(a) > Letters(b); };
    if (n == 3) {
        // Three answers take the three compare-and-swap steps of the original sort, which can
        // change the order of two of equal length; any other count keeps ties in file order.
        for (auto [i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
            if (longer(levelAnswers[j], levelAnswers[i])) std::swap(levelAnswers[i], levelAnswers[j]);
    } else {
        std::stable_sort(levelAnswers.begin(), levelAnswers.end(), longer);
    }
    answers = levelAnswers;
    upperAnswers_.clear();
    for (const std::string& a : answers)
        upperAnswers_.push_back(CultureCase::ToUpperUtf8(a, runtime().device.languageTag));

    std::vector<std::size_t> lengths;
    std::size_t total = 0;
    for (const std::string& a : answers) {
        lengths.push_back(Letters(a));
        total += lengths.back();
    }
    scaler = 1;
    if (total > 30)
        scaler = 0.58f;
    else if (total > 25 || n > 6)
        scaler = 0.65f;
    else if (n > 2 || total >= 10)
        scaler = 0.8f;
    // Six or more answers stand in pairs; a long pair needs the row to shrink further.
    if (n >= 6)
        for (std::size_t i = 2; i + 1 <= n; i += 2) {
            const std::size_t pair = lengths[i - 2] + lengths[i - 1];
            if (pair >= 11) {
                scaler = 0.58f;
                break;
            }
            if (pair >= 6 && scaler > 0.65f) scaler = 0.65f;
            if (pair <= 5 && scaler > 0.8f) scaler = 0.8f;
        }

    const float gap = std::min(scaler + 0.1f, 1.f) * 90;
    const std::size_t singles = n < 6 ? std::min(n, 6 - n) : 0;
    for (std::size_t k = 0; k < n; ++k) {
        AnswerCellRoot* row = ansCellPool ? ansCellPool->Pop(true) : nullptr;
        if (!row) break;
        const auto m = static_cast<int>(lengths[k]);
        float x = 0;
        float y = -210 - gap * float(k);
        if (k >= singles) {
            const std::size_t p = k - singles;
            const float side = p % 2 == 0 ? -1.f : 1.f;
            x = side * (scaler * 40 + row->GetSpace() * float(m) * 0.5f);
            y = -210 - gap * float(singles + p / 2);
        }
        row->InitAnswerCell(m, answers[k], x, y, scaler, false);
        row->rect().SetLocalPosition({x * scaler, y, 0});
        row->rect().localScale = {scaler, scaler, 1};
        ansList.push_back(row);
    }
}

void SolvingArea::LayOutBlocks(const LevelGrid& map) {
    const Layout l = LayoutFor(mapSize);
    for (int32_t r = 0; r < mapSize; ++r)
        for (int32_t c = 0; c < mapSize; ++c) {
            const bool inMap = r < int32_t(map.size()) && c < int32_t(map[r].size());
            if (!inMap || GridGeometry::IsEmptyCell(map[r][c])) continue;
            ExampleBlock* block = examplePool ? examplePool->Pop(true) : nullptr;
            if (!block) return;
            const float x = l.x0 + float(c) * (l.width + 10);
            const float y = l.y0 - float(r) * (l.width + 20);
            block->InitExampleBlock(map[r][c], l.width, {c, r}, x, y, this, scaler);
            exampleList.push_back(block);
        }
}

void SolvingArea::RestoreHints() {
    const std::vector<int32_t> hints = GameContext::Of(runtime()).store.GetHint();
    for (std::size_t i = 0; i < std::min(hints.size(), ansList.size()); ++i) {
        AnswerCellRoot* row = ansList[i].get();
        if (!row) continue;
        const int32_t k = std::clamp(hints[i], 0, row->GetCellCount());
        for (int32_t j = 0; j < k; ++j)
            if (AnswerCell* cell = row->cellList[j].get()) cell->UsedHint();
    }
}

void SolvingArea::ReleaseSolvingArea() {
    if (touchParticle) touchParticle->OffParticle();
    for (Ref<ExampleBlock>& b : exampleList)
        if (ExampleBlock* block = b.get()) {
            block->ReleaseExampleBlock();
            examplePool->Push(block);
        }
    for (Ref<AnswerCellRoot>& r : ansList)
        if (AnswerCellRoot* row = r.get()) {
            row->ReleaseAnswerCell();
            ansCellPool->Push(row);
        }
    if (collectEffect) collectEffect->ReleaseCollectEffect();
    if (hintButtonAni) hintButtonAni->rect().localRotation = 0;
    if (resetButtonAni) {
        resetButtonAni->rect().SetLocalPosition({170, -40, 0});
        resetButtonAni->rect().localScale = {1, 1, 1};
    }
    exampleList.clear();
    ansList.clear();
    ansDoneList.clear();
    ClearTrace();
    isPressed_ = false;
    isInit_ = false;
}

void SolvingArea::ResetTextBlocks() {
    for (Ref<ExampleBlock>& b : exampleList)
        if (b) b->ResetExampleBlock();
    for (Ref<AnswerCellRoot>& r : ansList)
        if (r) r->ClearIsOnExampleBlock();
    ansDoneList.clear();
    playTime = 0;
    currWrongCnt = 0;
    isCheckOnce = false;
    currWrongWord.clear();
    if (resetButtonAni) resetButtonAni->SetBool("isJumping", false);
}

bool SolvingArea::UseHint() {
    if (answers.empty()) return false;
    // Position by position, the first cell in answer order that is neither revealed nor covered:
    // first letters of every answer left, longest first, then second letters, and so on.
    const std::size_t longest = Letters(answers.front());
    for (std::size_t p = 0; p < longest; ++p)
        for (std::size_t i = 0; i < ansList.size(); ++i) {
            AnswerCellRoot* row = ansList[i].get();
            if (!row || row->GetCellCount() <= int(p)) continue;
            AnswerCell* cell = row->cellList[p].get();
            if (!cell || cell->isOpened || cell->isOnExampleBlock) continue;
            cell->UsedHint();
            // Only the challenging level keeps its hints across a restart.
            if (GameUtil::IsLastStage() &&
                !GameContext::Of(runtime()).store.SetHint(int(answers.size()), int(i), 1))
                Log::Info("[QZ] a revealed letter is held until a save goes through");
            return true;
        }
    return false;
}

void SolvingArea::ShowCollectingDonePopup() {
    if (showCollectingDoneIdx == kNone || !isWaitingResult) return;
    ShowCollectDonePopup(GameContext::Of(runtime()).popups, showCollectingDoneIdx,
                         [grid = Ref<SolvingArea>(this)] {
                             if (grid) grid->isWaitingResult = false;
                         });
    showCollectingDoneIdx = kNone;
}

void SolvingArea::SetIsPressed(bool isPress) {
    if (isPressed_ == isPress) return;
    isPressed_ = isPress;
    if (isPress) return;
    if (touchParticle) touchParticle->OffParticle();
    UnPressAndCheckTextBlocks();
}

void SolvingArea::PressedCheckTextBlock(ExampleBlock* block) {
    if (!isPressed_ || !block) return;
    if (selectedBlock.empty())
        for (Ref<ExampleBlock>& b : exampleList)
            if (b) b->SetRayTouchArea(kTracingTouchArea);
    if (std::find(exampleList.begin(), exampleList.end(), Ref<ExampleBlock>(block)) == exampleList.end())
        return;
    // A block that is not beside the last one is passed over; the trace goes on from the last one.
    if (ExampleBlock* prev = prevBlock.get();
        prev && !GridGeometry::AreNeighbours(CellOf(*prev), CellOf(*block)))
        return;
    block->PressBlockEffect();
    prevBlock = block;
    currAnswer += block->myText;
    selectedBlock.push_back(block);
    if (selectedBlock.size() == 1 && touchParticle) touchParticle->OnParticle();
    showString = showString.empty() ? block->myText : showString + " " + block->myText;
    currWord += block->myText;
    if (showText) showText->text = showString;
}

void SolvingArea::UnPressAndCheckTextBlocks() {
    if (selectedBlock.empty()) return;
    std::size_t found = answers.size();
    for (std::size_t i = 0; i < upperAnswers_.size(); ++i)
        if (upperAnswers_[i] == currAnswer) {
            found = i;
            break;
        }
    const bool right = found < answers.size() &&
                       std::find(ansDoneList.begin(), ansDoneList.end(), answers[found]) == ansDoneList.end();
    bool cleared = false;
    if (right) {
        currAnsIdx = int32_t(found);
        ansDoneList.push_back(answers[found]);
        GameContext::Of(runtime()).sound.PlayEffect(EffectSound::CardAnswer, 0.4f);
        currWrongCnt = 0;
        AnswerCellRoot* row = found < ansList.size() ? ansList[found].get() : nullptr;
        for (std::size_t k = 0; k < selectedBlock.size(); ++k) {
            ExampleBlock* block = selectedBlock[k].get();
            if (!block) continue;
            block->UnPressBlockEffect(true);
            if (!row || int(k) >= row->GetCellCount()) continue;
            const Vec2 to = row->GetPositionFromIndex(int(k));
            block->MoveToAnswerCell(to.x, to.y);
            if (AnswerCell* cell = row->cellList[k].get()) cell->isOnExampleBlock = true;
        }
        CheckCollecting();
        if (ansDoneList.size() == answers.size()) {
            cleared = true;
            if (InGameController* ctl = controller.get()) ctl->ClearGame(isEffecting_);
        }
    } else {
        // A run of one wrong word; another word breaks it and is not remembered.
        if (currWrongCnt == 0) {
            currWrongWord = currWord;
            currWrongCnt = 1;
        } else {
            currWrongCnt = currWord == currWrongWord ? currWrongCnt + 1 : 0;
        }
        for (Ref<ExampleBlock>& b : exampleList)
            if (b && b->isUsed && !b->isDone) b->UnPressBlockEffect(false);
    }
    for (Ref<ExampleBlock>& b : exampleList)
        if (b) b->SetRayTouchArea(1);
    ClearTrace();
    if (!cleared) RunNotices();
}

void SolvingArea::CheckCollecting() {
    GameContext& game = GameContext::Of(runtime());
    PlayerPrefsManager& store = game.store;
    if (!game.collection.IsCollectingWord(currAnswer) || store.IsAlreadyWord(currAnswer)) return;
    // The list of paid categories exists before this word can complete one.
    CollectReward::PayOutstanding(game);
    if (!store.SetCollecting(currAnswer))
        Log::Info("[QZ] the word " + currAnswer + " is held until a save goes through");
    const int doneIdx = store.GetCollectingDoneIdx(currAnswer);
    if (doneIdx != kNone) {
        // Stored now with its mark; the popup 2 s later only shows the coins.
        CollectReward::Pay(game, doneIdx);
        showCollectingDoneIdx = doneIdx;
        isWaitingResult = true;
        Invoke([this] { ShowCollectingDonePopup(); }, 2);
    }
    Vec2 at{};
    if (currAnsIdx < int32_t(ansList.size()) && ansList[currAnsIdx])
        at = ansList[currAnsIdx]->rect().localPosition().xy();
    if (ansCellParentTrs) at = at + ansCellParentTrs->rect().localPosition().xy();
    std::vector<ExampleBlock*> blocks;
    for (Ref<ExampleBlock>& b : selectedBlock)
        if (b) blocks.push_back(b.get());
    if (collectEffect)
        collectEffect->StartCollectEffect(at, int(LetterText::Utf16Length(currAnswer)), scaler, blocks);
    isEffecting_ = true;
}

void SolvingArea::RunNotices() {
    const bool solvable = CanFindAnswer();
    if (isCheckOnce) {
        isCheckOnce = false;
        if (!solvable) GameContext::Of(runtime()).toasts.PushMessage("gameRule2");
    } else {
        isCheckOnce = !solvable;
        if (!solvable && resetButtonAni) resetButtonAni->SetBool("isJumping", true);
    }
    if (currWrongCnt == wrongCntMax) {
        currWrongCnt = 0;
        GameContext::Of(runtime()).toasts.PushMessage("gameRule1");
    }
}

void SolvingArea::NudgeHintButton(float dt) {
    playTime += dt;
    const float due = isFirstHintRot ? hintRotateStartTime : hintRotateInterval;
    if (playTime < due) return;
    if (hintButtonAni) hintButtonAni->Play("Rotate10");
    playTime = 0;
    isFirstHintRot = false;
}

bool SolvingArea::CanFindAnswer() {
    searchBlocks_.clear();
    for (Ref<ExampleBlock>& b : exampleList)
        if (ExampleBlock* block = b.get())
            searchBlocks_.push_back({CellOf(*block), block->myText, block->isDone});
    return search_.CanSpellAny(mapSize, searchBlocks_, answers);
}

void SolvingArea::ClearTrace() {
    currWord.clear();
    showString.clear();
    currAnswer.clear();
    if (showText) showText->text.clear();
    isEffecting_ = false;
    selectedBlock.clear();
    prevBlock = nullptr;
}
