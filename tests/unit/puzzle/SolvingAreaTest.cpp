// The letter grid driven through the real pointer path: traces, right and wrong words, the
// notices, reset and release, on a small in-game screen of the headless host.
#include <gtest/gtest.h>

#include "GridScreen.h"
#include "platform/ui/EventSystem.h"

namespace {
using Cells = std::vector<std::pair<int, int>>;
using Keys = std::vector<std::string>;

// "HEN TIGER" of the first English stage: TIGER along the top two rows, HEN along the bottom.
const LevelGrid kHenTiger = {{"0", "T", "I"}, {"R", "E", "G"}, {"H", "E", "N"}};
const Cells kTiger = {{0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}};
const Cells kHen = {{2, 0}, {2, 1}, {2, 2}};

LevelGrid Letters4x4() {
    return {{"A", "B", "C", "D"}, {"E", "F", "G", "H"}, {"I", "J", "K", "L"}, {"M", "N", "O", "P"}};
}
} // namespace

TEST(SolvingArea, ALevelTracedToItsClear) {
    GridScreen s;
    s.Play(kHenTiger, {"HEN", "TIGER"});
    SolvingArea& grid = *s.grid;
    ASSERT_EQ(grid.answerList().answers(), (Keys{"TIGER", "HEN"}));
    ASSERT_EQ(grid.letterBlocks().blocks().size(), 8u);

    s.Trace(kHen);
    EXPECT_EQ(grid.answerList().found(), (Keys{"HEN"}));
    EXPECT_EQ(grid.answerList().lastFound(), 1);
    EXPECT_TRUE(s.controller->isPlaying()) << "one answer is left";
    EXPECT_EQ(s.Played("cardAnswer.ogg"), 0) << "the right-word sound waits 0.4 s";
    s.Settle();
    EXPECT_EQ(s.Played("cardAnswer.ogg"), 1);
    EXPECT_EQ(s.Played("cardTouch.ogg"), 3) << "one touch sound per block taken into the trace";
    AnswerCellRoot& row = *grid.answerList().rows()[1];
    for (int k = 0; k < 3; ++k) {
        ExampleBlock& b = *s.Block(kHen[k].first, kHen[k].second);
        SCOPED_TRACE(b.myText);
        EXPECT_TRUE(b.isDone && b.isUsed);
        EXPECT_TRUE(row.cellList[k]->isOnExampleBlock);
        // Landed on its cell, answer-cell sized, sparkling.
        const Vec2 cell = row.GetPositionFromIndex(k);
        EXPECT_NEAR(b.rect().position().x, cell.x, 1e-3f);
        EXPECT_NEAR(b.rect().position().y, cell.y, 1e-3f);
        EXPECT_FLOAT_EQ(b.rect().localScale.x, 65.f / 170.f);
        EXPECT_TRUE(b.particle->activeSelf());
        EXPECT_EQ(b.blockBG->color, Color::White());
        EXPECT_EQ(b.textObj->color, Color::Black());
    }
    EXPECT_FALSE(grid.answerList().rows()[0]->cellList[0]->isOnExampleBlock);

    s.Trace(kTiger);
    EXPECT_EQ(grid.answerList().found(), (Keys{"HEN", "TIGER"}));
    EXPECT_FALSE(s.controller->isPlaying()) << "the last answer clears the level";
    EXPECT_TRUE(s.TakeToasts().empty()) << "a cleared level runs no notices";
}

TEST(SolvingArea, AWrongTraceShakesItsBlocksAndNothingElseChanges) {
    GridScreen s;
    s.Play(kHenTiger, {"HEN", "TIGER"});
    SolvingArea& grid = *s.grid;
    const Cells ten = {{0, 1}, {1, 1}, {2, 2}};
    s.Press(s.At(0, 1));
    s.Move(s.At(1, 1));
    s.Move(s.At(2, 2));
    EXPECT_EQ(s.showText->text, "T E N");
    ExampleBlock& t = *s.Block(0, 1);
    EXPECT_TRUE(t.isUsed);
    EXPECT_FLOAT_EQ(t.rayTouch->rect().localScale.x, 0.7f) << "touch areas shrink while tracing";
    s.Release(s.At(2, 2));

    for (auto [r, c] : ten) {
        ExampleBlock& b = *s.Block(r, c);
        EXPECT_TRUE(b.isShaking) << b.myText;
        EXPECT_FALSE(b.isUsed || b.isDone) << b.myText;
        EXPECT_EQ(b.ani->currentState(), "Shake");
    }
    EXPECT_FALSE(s.Block(1, 0)->isShaking) << "blocks outside the trace stay still";
    EXPECT_TRUE(grid.answerList().found().empty());
    EXPECT_TRUE(grid.trace().blocks().empty());
    EXPECT_EQ(s.showText->text, "");
    EXPECT_FLOAT_EQ(t.rayTouch->rect().localScale.x, 1.f);
    EXPECT_TRUE(s.controller->isPlaying());
    s.Settle();
    EXPECT_EQ(s.Played("cardAnswer.ogg"), 0);
    EXPECT_FALSE(s.Jumping());
    EXPECT_TRUE(s.TakeToasts().empty());
    for (auto& row : grid.answerList().rows())
        for (auto& cell : row->cellList)
            EXPECT_FALSE(cell->isOnExampleBlock);
    // The shake's end brings the home look back.
    for (auto [r, c] : ten) {
        ExampleBlock& b = *s.Block(r, c);
        EXPECT_FALSE(b.isShaking);
        EXPECT_FLOAT_EQ(b.rect().localScale.x, 1.f);
        EXPECT_EQ(b.blockBG->color, Color::White());
        EXPECT_EQ(b.textObj->color, Color::Black());
        EXPECT_TRUE(b.shadow->enabled());
    }
}

// A block that is not beside the last one joins nothing; the trace goes on from the last one.
TEST(SolvingArea, ABlockThatIsNoNeighbourIsPassedOver) {
    GridScreen s;
    s.Play(Letters4x4(), {"ABCD"});
    s.Press(s.At(0, 0));                 // A
    s.Move(GridScreen::Px({-200, 470})); // up, off the grid
    s.Move(GridScreen::Px({205, 470}));  // along above it
    s.Move(s.At(0, 3));                  // into D: three columns from A
    s.Move(s.At(0, 2));                  // C: two columns from A
    EXPECT_EQ(s.showText->text, "A");
    s.Move(s.At(0, 1)); // B, beside A
    s.Move(s.At(0, 2)); // C again, now beside B
    EXPECT_EQ(s.showText->text, "A B C");
    EXPECT_FALSE(s.Block(0, 3)->isUsed);
    s.Release(s.At(0, 2));
    EXPECT_FALSE(s.Block(0, 3)->isShaking) << "D never joined the trace";
    EXPECT_TRUE(s.Block(0, 2)->isShaking);
}

TEST(SolvingArea, DraggingBackOverThePreviousBlockRemovesNothing) {
    GridScreen s;
    s.Play(Letters4x4(), {"ABF"});
    s.Press(s.At(0, 0));
    s.Move(s.At(0, 1));
    s.Move(s.At(0, 0));
    s.Move(s.At(0, 1));
    EXPECT_EQ(s.showText->text, "A B");
    EXPECT_EQ(s.grid->trace().letters(), "AB");
    s.Move(s.At(1, 1));
    s.Release(s.At(1, 1));
    EXPECT_EQ(s.grid->answerList().found(), (Keys{"ABF"})) << "the trace went on from B";
}

TEST(SolvingArea, APressOnEmptySpaceThenASlideOntoABlockStartsTheTraceThere) {
    GridScreen s;
    s.Play(Letters4x4(), {"EF"});
    s.Press(GridScreen::Px({-330, 205})); // left of E, off the grid
    EXPECT_TRUE(s.grid->isPressed()) << "a press anywhere counts";
    EXPECT_TRUE(s.grid->trace().blocks().empty());
    s.Move(s.At(1, 0));
    s.Move(s.At(1, 1));
    s.Release(s.At(1, 1));
    EXPECT_EQ(s.grid->answerList().found(), (Keys{"EF"}));
}

TEST(SolvingArea, AGapLeavesNoBlockAndTheBlocksBesideItAreNoNeighbours) {
    GridScreen s;
    s.Play({{"A", "0", "B"}, {"C", "D", "E"}, {"F", "G", "H"}}, {"ADB", "CFGHE"});
    SolvingArea& grid = *s.grid;
    EXPECT_EQ(grid.letterBlocks().blocks().size(), 8u);
    EXPECT_EQ(s.Block(0, 1), nullptr);
    EXPECT_EQ(s.rt().events->Raycast(GridScreen::Px({0, 340})), nullptr) << "nothing to touch in the gap";
    s.Press(s.At(0, 0));
    s.Move(s.At(0, 2)); // across the gap: two columns away
    EXPECT_EQ(s.showText->text, "A");
    s.Move(s.At(1, 1));
    s.Move(s.At(0, 2));
    s.Release(s.At(0, 2));
    EXPECT_EQ(grid.answerList().found(), (Keys{"ADB"}));
}

// C B A B with the answers AB and CB: AB traced on the B beside C leaves C and the far B apart.
TEST(SolvingArea, AnUnsolvableGridMakesTheResetButtonJumpThenBringsTheRuleToast) {
    GridScreen s;
    s.Play({{"C", "B", "A", "B"}, {"0", "0", "0", "0"}, {"0", "0", "0", "0"}, {"0", "0", "0", "0"}},
           {"AB", "CB"});
    SolvingArea& grid = *s.grid;
    s.Trace({{0, 2}, {0, 1}});
    ASSERT_EQ(grid.answerList().found(), (Keys{"AB"}));
    EXPECT_FALSE(grid.CanFindAnswer());
    EXPECT_TRUE(s.Jumping()) << "first release on the stuck grid";
    EXPECT_TRUE(s.TakeToasts().empty());
    s.Settle();

    // A release with nothing traced is no release for the notices.
    s.Press(GridScreen::Px({0, -500}));
    s.Release(GridScreen::Px({0, -500}));
    EXPECT_TRUE(s.TakeToasts().empty());

    // Tapping C again and again: a wrong word each time, which also counts toward the first rule.
    const std::vector<Keys> want = {{"gameRule2"}, {}, {"gameRule2", "gameRule1"}};
    for (const Keys& keys : want) {
        s.Trace({{0, 0}});
        EXPECT_EQ(s.TakeToasts(), keys);
        EXPECT_TRUE(s.Jumping());
        s.Settle();
    }
    EXPECT_EQ(s.Played("cardAnswer.ogg"), 1);

    // The reset brings every block home; the level then clears on the right blocks.
    grid.ResetTextBlocks();
    EXPECT_FALSE(s.Jumping());
    EXPECT_TRUE(grid.answerList().found().empty());
    EXPECT_TRUE(grid.CanFindAnswer());
    for (auto& b : grid.letterBlocks().blocks()) {
        EXPECT_FALSE(b->isUsed || b->isDone) << b->myText;
        EXPECT_EQ(b->rect().localPosition().xy(), b->oriPos) << b->myText;
        EXPECT_FLOAT_EQ(b->rect().localScale.x, 0.f) << "grows in again";
    }
    for (auto& row : grid.answerList().rows())
        for (auto& cell : row->cellList)
            EXPECT_FALSE(cell->isOnExampleBlock);
    s.Settle();
    EXPECT_FLOAT_EQ(s.Block(0, 0)->rect().localScale.x, 1.f);
    s.Trace({{0, 2}, {0, 3}});
    s.Trace({{0, 0}, {0, 1}});
    EXPECT_FALSE(s.controller->isPlaying());
}

// With wrongCntMax 3 the third repeat of one wrong word brings "gameRule1" and the count starts
// over; another wrong word breaks the run and a right word ends it.
TEST(SolvingArea, RepeatsOfOneWrongWordBringTheFirstRuleToast) {
    const Cells te = {{0, 1}, {1, 1}}, re = {{1, 0}, {1, 1}};
    struct Case {
        const char* name;
        std::vector<Cells> traces;
        std::vector<int> counts;
        int toastAt; // index of the trace that brings it; -1 none
    };
    const Case cases[] = {
        {"three in a row", {te, te, te, te}, {1, 2, 0, 1}, 2},
        {"A, B, A", {te, re, te}, {1, 0, 1}, -1},
        {"a right word between", {te, te, kHen, te, te}, {1, 2, 0, 1, 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridScreen s;
        s.Play(kHenTiger, {"HEN", "TIGER"});
        for (std::size_t i = 0; i < c.traces.size(); ++i) {
            s.Trace(c.traces[i]);
            EXPECT_EQ(s.grid->notices().wrongRepeats(), c.counts[i]) << "after trace " << i;
            EXPECT_EQ(s.TakeToasts(), int(i) == c.toastAt ? Keys{"gameRule1"} : Keys{})
                << "after trace " << i;
            s.Settle();
        }
    }
}

TEST(SolvingArea, BlocksStandInTheirGridPlaces) {
    struct Case {
        int size;
        float width;
        std::vector<float> xs, ys;
    };
    const Case cases[] = {
        {2, 250, {-130, 130}, {290, 20}},
        {3, 170, {-180, 0, 180}, {340, 150, -40}},
        {4, 125, {-200, -65, 70, 205}, {350, 205, 60, -85}},
        {5, 100, {-220, -110, 0, 110, 220}, {390, 270, 150, 30, -90}},
        {6, 80, {-225, -135, -45, 45, 135, 225}, {400, 300, 200, 100, 0, -100}},
    };
    GridScreen s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        s.Play(LevelGrid(c.size, std::vector<std::string>(c.size, "A")), {"A"});
        ASSERT_EQ(s.grid->letterBlocks().blocks().size(), std::size_t(c.size * c.size));
        for (int r = 0; r < c.size; ++r)
            for (int col = 0; col < c.size; ++col) {
                ExampleBlock& b = *s.Block(r, col);
                EXPECT_EQ(b.rect().localPosition().xy(), Vec2(c.xs[col], c.ys[r])) << r << "," << col;
                EXPECT_EQ(b.rect().Size(), Vec2(c.width, c.width));
            }
        s.grid->ReleaseSolvingArea();
    }
}

// Blocks and rows come from pools that persist across the levels of one visit.
TEST(SolvingArea, ReleaseReturnsEverythingToThePools) {
    GridScreen s;
    s.Play(kHenTiger, {"HEN", "TIGER"});
    s.Trace(kHen);
    const Vec2 t = s.At(0, 1);
    s.Press(t); // a trace under way when the level ends
    s.grid->ReleaseSolvingArea();
    SolvingArea& grid = *s.grid;
    EXPECT_FALSE(grid.isInit());
    EXPECT_TRUE(grid.letterBlocks().blocks().empty() && grid.answerList().rows().empty() &&
                grid.answerList().found().empty());
    EXPECT_TRUE(grid.trace().blocks().empty());
    std::vector<ExampleBlock*> blocks;
    grid.object()->GetComponentsInChildren(blocks, true);
    const std::size_t made = blocks.size();
    for (ExampleBlock* b : blocks) {
        EXPECT_FALSE(b->object()->activeSelf());
        EXPECT_FALSE(b->isUsed || b->isDone || b->isShaking);
        EXPECT_FLOAT_EQ(b->rect().localScale.x, 1.f);
    }
    EXPECT_EQ(s.resetAni->rect().localPosition(), Vec3(170, -40, 0));
    s.Release(t);

    // The next level takes the same objects again.
    s.Play(kHenTiger, {"HEN", "TIGER"});
    blocks.clear();
    grid.object()->GetComponentsInChildren(blocks, true);
    EXPECT_EQ(blocks.size(), made);
    s.Trace(kTiger);
    s.Trace(kHen);
    EXPECT_FALSE(s.controller->isPlaying());
}

TEST(SolvingArea, TheHintButtonIsNudgedAfterAWhileAndThenRegularly) {
    GridScreen s;
    s.Play(kHenTiger, {"HEN", "TIGER"});
    Animator& hint = *s.hintAni;
    s.host->StepSeconds(14.5f);
    EXPECT_EQ(hint.currentState(), "") << "not before hintRotateStartTime";
    s.Trace(kHen); // traces do not touch the timer
    s.host->StepSeconds(0.5f);
    EXPECT_EQ(hint.currentState(), "Rotate10");
    EXPECT_FALSE(s.grid->hintNudge().beforeFirst());
    EXPECT_LT(s.grid->hintNudge().elapsed(), 0.5f);
    s.host->StepSeconds(9.5f);
    const float before = s.grid->hintNudge().elapsed();
    s.host->StepSeconds(0.6f);
    EXPECT_LT(s.grid->hintNudge().elapsed(), before) << "then every hintRotateInterval";
    s.grid->ResetTextBlocks();
    EXPECT_EQ(s.grid->hintNudge().elapsed(), 0.f);
}

// A collection word not yet collected is recorded and sets the effect going; one that completes its
// category asks for the category's popup two seconds later.
TEST(SolvingArea, ACollectionWordIsRecordedOnce) {
    const LevelGrid cat = {{"T", "A"}, {"C", "0"}};
    const Cells trace = {{1, 0}, {0, 1}, {0, 0}};
    {
        GridScreen s;
        PlayerPrefsManager& store = s.game().store;
        ASSERT_FALSE(store.IsAlreadyWord("CAT"));
        s.Play(cat, {"CAT"});
        s.Trace(trace);
        EXPECT_TRUE(store.IsAlreadyWord("CAT"));
        EXPECT_FALSE(s.controller->isPlaying());
        EXPECT_EQ(s.grid->collecting().pendingCategory(), 99) << "Animals is not complete yet";
        EXPECT_FALSE(s.grid->collecting().isWaitingResult());
    }
    // Every other animal collected already: CAT completes the category.
    GridScreen s;
    PlayerPrefsManager& store = s.game().store;
    for (const char* w : {"DOG", "PIG", "COW", "HORSE", "RABBIT", "TIGER", "LION", "MONKEY", "ZEBRA", "BEAR",
                          "FOX", "GIRAFFE", "ELEPHANT"})
        store.SetCollecting(w);
    s.Play(cat, {"CAT"});
    s.Trace(trace);
    EXPECT_EQ(s.grid->collecting().pendingCategory(), 0);
    EXPECT_TRUE(s.grid->collecting().isWaitingResult());
    s.host->StepSeconds(1.9f);
    EXPECT_EQ(s.grid->collecting().pendingCategory(), 0);
    s.host->StepSeconds(0.2f);
    EXPECT_EQ(s.grid->collecting().pendingCategory(), 99) << "handed to the popup manager";

    // Found again after a reset: already collected, nothing recorded twice.
    const std::size_t words = store.GetCollecting()[0].elementList.size();
    s.controller->Resume();
    s.grid->ResetTextBlocks();
    s.Settle();
    s.Trace(trace);
    EXPECT_EQ(s.grid->answerList().found(), (Keys{"CAT"}));
    EXPECT_EQ(store.GetCollecting()[0].elementList.size(), words);
}

// A found word flies to its answer row drawn above the grid; a quick press on a block it is passing
// over belongs to that block, not to the found one, which takes no touch again until a restart.
TEST(SolvingArea, APressUnderAFoundWordsFlightTakesTheBlockBeneath) {
    GridScreen s;
    s.Play(Letters4x4(), {"ABCD", "EFGH"});
    const Cells top = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    const Cells second = {{1, 0}, {1, 1}, {1, 2}, {1, 3}};
    s.Trace(top);
    s.host->Step(2);
    ExampleBlock& a = *s.Block(0, 0);
    ASSERT_LT((HeadlessHost::CenterOf(a.object()) - s.At(1, 0)).Length(), 40.f) << "A is flying over E";
    s.Press(s.At(1, 0));
    EXPECT_EQ(s.grid->trace().letters(), "E") << "the press is E's";
    for (std::size_t k = 1; k < second.size(); ++k)
        s.Move(s.At(second[k].first, second[k].second));
    s.Release(s.At(1, 3));
    EXPECT_EQ(s.grid->answerList().found(), (Keys{"ABCD", "EFGH"}));

    s.Settle();
    s.controller->Resume();
    s.grid->ResetTextBlocks();
    s.host->StepSeconds(0.3f);
    s.Trace(top);
    EXPECT_EQ(s.grid->answerList().found(), (Keys{"ABCD"})) << "a restart gives the blocks their touch back";
}
