// The answer list: the answers' order, the list's scale, where the rows stand, the hints and
// their stored counters.
#include <gtest/gtest.h>

#include "GridScreen.h"

namespace {
using Keys = std::vector<std::string>;
// Many of the answers used with this grid cannot be spelled from its four letters. That does not
// matter: those tests trace nothing and look only at what the list makes of the answers.
const LevelGrid kSmall = {{"A", "B"}, {"C", "D"}};

// HORSE along the top and down to E, CAT on the second row, DOG on the third.
const LevelGrid kAnimals = {
    {"H", "O", "R", "S"}, {"C", "A", "T", "E"}, {"D", "O", "G", "0"}, {"0", "0", "0", "0"}};

// The shown letters of every row, "." for a cell that shows none.
std::vector<std::string> Shown(const SolvingArea& grid) {
    // Only the cell's own text is read. A found answer's row therefore still reads as dots,
    // because the blocks that land on its cells write nothing into them.
    std::vector<std::string> rows;
    for (const auto& row : grid.answerList().rows()) {
        std::string s;
        for (const auto& cell : row->cellList)
            s += cell->textObj->text.empty() ? "." : cell->textObj->text;
        rows.push_back(s);
    }
    return rows;
}
} // namespace

TEST(AnswerList, AnswersAreSortedLongestFirstWithTheirTieRules) {
    struct Case {
        Keys file, sorted;
    };
    // With two, four or five answers, equal lengths keep the order they came in: AB, CD and HI
    // follow EFG in turn. With three, HORSE trades places directly with CAT at the other end, so
    // DOG comes out ahead of CAT.
    const Case cases[] = {
        {{"CAT", "HORSE", "DOG"}, {"HORSE", "CAT", "DOG"}},
        // Three answers take three compare-and-swap steps: the two short ones change places.
        {{"CAT", "DOG", "HORSE"}, {"HORSE", "DOG", "CAT"}},
        {{"AB", "CD", "EFG", "HI"}, {"EFG", "AB", "CD", "HI"}},
        {{"AB", "CD"}, {"AB", "CD"}},
        {{"AB", "CDE"}, {"CDE", "AB"}},
        {{"ONE", "TWO", "SIX", "TEN", "FIVE"}, {"FIVE", "ONE", "TWO", "SIX", "TEN"}},
    };
    GridScreen s;
    for (const Case& c : cases) {
        s.Play(kSmall, c.file);
        EXPECT_EQ(s.grid->answerList().answers(), c.sorted);
        EXPECT_EQ(s.levelAnswers, c.sorted) << "the level's own list is sorted in place";
        // Rows and answers are matched by index, so the rows have to be built after the sort.
        for (std::size_t i = 0; i < c.sorted.size(); ++i)
            EXPECT_EQ(s.grid->answerList().rows()[i]->myAnswer, c.sorted[i]);
        // Played again: the order stays.
        s.grid->ReleaseSolvingArea();
        // This start gets the list that is already sorted, not c.file, so a sort that kept
        // swapping equal lengths would show up here.
        s.grid->InitSolvingArea(s.level, s.levelAnswers);
        EXPECT_EQ(s.grid->answerList().answers(), c.sorted);
        s.grid->ReleaseSolvingArea();
    }
}

TEST(AnswerList, TheListScaleFollowsTheAnswersAndTheirPairs) {
    struct Case {
        const char* name;
        Keys answers;
        float scaler;
    };
    // CAT and DOG make 6 letters and stay full size; HORSE and TIGER make 10 and drop to 0.8.
    // Three answers drop to 0.8 even with 6 letters. The last two cases both have six answers and
    // differ in their widest pair: 2 + 2 keeps 0.8, while 3 + 3 needs 0.65.
    const Case cases[] = {
        {"two short", {"CAT", "DOG"}, 1},
        {"ten letters", {"HORSE", "TIGER"}, 0.8f},
        {"three answers", {"AB", "CD", "EF"}, 0.8f},
        {"26 letters", {"ABCDEFG", "ABCDEFG", "ABCDEF", "ABCDEF"}, 0.65f},
        {"31 letters", {"ABCDEFGH", "ABCDEFGH", "ABCDEFG", "ABCDEFGH"}, 0.58f},
        {"seven answers", {"AB", "AB", "AB", "AB", "AB", "AB", "AB"}, 0.65f},
        {"seven with a pair of 6 + 5", {"ABCDEF", "ABCDE", "ABCD", "ABCD", "ABCD", "ABCD", "ABC"}, 0.58f},
        {"six with short pairs", {"AB", "AB", "AB", "AB", "AB", "AB"}, 0.8f},
        {"six with a pair of 3 + 3", {"ABC", "ABC", "AB", "AB", "AB", "AB"}, 0.65f},
    };
    GridScreen s;
    for (const Case& c : cases) {
        s.Play(kSmall, c.answers);
        EXPECT_FLOAT_EQ(s.grid->answerList().scaler(), c.scaler) << c.name;
        for (auto& row : s.grid->answerList().rows())
            EXPECT_FLOAT_EQ(row->rect().localScale.x, c.scaler) << c.name;
        // A found block shrinks to the size of an answer cell, so it must know the list's scale.
        // At 0.8, a block 250 wide ends at 65 / 250 × 0.8 = 0.208.
        for (auto& b : s.grid->letterBlocks().blocks())
            EXPECT_FLOAT_EQ(b->smallScaler, c.scaler) << c.name;
        s.grid->ReleaseSolvingArea();
    }
}

TEST(AnswerList, RowsStandAloneThenInPairs) {
    struct Row {
        float x, y;
    };
    struct Case {
        const char* name;
        Keys answers;
        // Expected places in sorted order, not in the order given: the four-answer case names AB
        // first, but its first row belongs to EFG.
        std::vector<Row> rows;
    };
    // Pairs: x = ±(scaler × 40 + 70 × letters × 0.5) × scaler; rows G = min(scaler + 0.1, 1) × 90 apart.
    const Case cases[] = {
        {"two of 3 letters", {"CAT", "DOG"}, {{0, -210}, {0, -300}}},
        {"two of 5 letters", {"HORSE", "TIGER"}, {{0, -210}, {0, -291}}},
        {"four: two alone, one pair",
         {"AB", "CD", "EFG", "HI"},
         {{0, -210}, {0, -291}, {-81.6f, -372}, {81.6f, -372}}},
        {"five: one alone, two pairs",
         {"ABC", "AB", "AB", "AB", "AB"},
         {{0, -210}, {-81.6f, -291}, {81.6f, -291}, {-81.6f, -372}, {81.6f, -372}}},
        {"seven: the last alone on the left",
         {"AB", "AB", "AB", "AB", "AB", "AB", "AB"},
         {{-62.4f, -210},
          {62.4f, -210},
          {-62.4f, -277.5f},
          {62.4f, -277.5f},
          {-62.4f, -345},
          {62.4f, -345},
          {-62.4f, -412.5f}}},
    };
    GridScreen s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Play(kSmall, c.answers);
        // Stops the test on a wrong row count, since the loop below indexes the rows by the
        // expected count.
        ASSERT_EQ(s.grid->answerList().rows().size(), c.rows.size());
        // Seven answers have scaler 0.65, so x = (0.65 × 40 + 70) × 0.65 = 62.4 and the rows stand
        // 0.75 × 90 = 67.5 apart. At scaler 1 the sum 1.1 is capped to 1, which gives the full 90.
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const Vec3 at = s.grid->answerList().rows()[i]->rect().localPosition();
            EXPECT_NEAR(at.x, c.rows[i].x, 1e-3f) << "row " << i;
            EXPECT_NEAR(at.y, c.rows[i].y, 1e-3f) << "row " << i;
        }
        s.grid->ReleaseSolvingArea();
    }
}

TEST(AnswerList, CellsAreCentredOnTheirRowAndStartEmpty) {
    GridScreen s;
    s.Play(kSmall, {"CAT", "DOG"});
    // This reference is used again after the release. That works because rows go back to a pool
    // instead of being destroyed.
    AnswerCellRoot& row = *s.grid->answerList().rows()[0];
    EXPECT_EQ(row.GetCellCount(), 3);
    // Cells are 65 wide and their centres 70 apart, so three letters take 2 × 70 + 65 = 205.
    EXPECT_FLOAT_EQ(row.rootWidth, 205);
    EXPECT_EQ(row.rect().Size(), Vec2(205, 65));
    const float xs[] = {-70, 0, 70};
    for (int k = 0; k < 3; ++k) {
        AnswerCell& cell = *row.cellList[k];
        EXPECT_EQ(cell.rect().localPosition(), Vec3(xs[k], 0, 0));
        EXPECT_EQ(cell.myWord, std::string(1, "CAT"[k]));
        EXPECT_EQ(cell.textObj->text, "") << "hidden until a hint";
        EXPECT_EQ(cell.blockBG->color, GameColor::GetCurrTheme(s.rt()).box);
        EXPECT_FLOAT_EQ(cell.textObj->fontSize, 45);
    }
    s.grid->ReleaseSolvingArea();
    EXPECT_EQ(row.cellList.size(), 0u);
}

// Hints go through the first letters of the answers left, longest first, then the second letters.
TEST(AnswerList, HintsRevealFirstLettersFirst) {
    GridScreen s;
    s.Play(kAnimals, {"CAT", "HORSE", "DOG"});
    // The expected strings below are in row order, so they mean nothing unless HORSE really is the
    // first row.
    ASSERT_EQ(s.grid->answerList().answers(), (Keys{"HORSE", "CAT", "DOG"}));
    const std::vector<Keys> want = {
        {"H....", "...", "..."}, {"H....", "C..", "..."}, {"H....", "C..", "D.."}, {"HO...", "C..", "D.."}};
    for (const Keys& rows : want) {
        EXPECT_TRUE(s.grid->UseHint());
        EXPECT_EQ(Shown(*s.grid), rows);
    }
    // The letters can be read as soon as the hint is used, but the cell's colour fades in and
    // needs this time to reach its target.
    s.host->StepSeconds(0.25f);
    EXPECT_EQ(s.grid->answerList().rows()[0]->cellList[0]->blockBG->color,
              GameColor::GetCurrTheme(s.rt()).ansHint);
    EXPECT_TRUE(s.grid->answerList().rows()[0]->cellList[1]->isOpened);

    // A found answer's cells are covered: the next hint skips them.
    GridScreen t;
    t.Play(kAnimals, {"CAT", "HORSE", "DOG"});
    // Cells are given as row and column: H, O, R and S along the top, then down to the E at the
    // end of the second row.
    t.Trace({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}});
    ASSERT_EQ(t.grid->answerList().found(), (Keys{"HORSE"}));
    EXPECT_TRUE(t.grid->UseHint());
    EXPECT_EQ(Shown(*t.grid), (Keys{".....", "C..", "..."}));
}

TEST(AnswerList, AHintWithNothingLeftRevealsNothing) {
    GridScreen s;
    s.Play({{"A", "B"}, {"C", "0"}}, {"AB", "C"});
    s.Trace({{0, 0}, {0, 1}});
    EXPECT_TRUE(s.grid->UseHint());
    EXPECT_FALSE(s.grid->UseHint()) << "AB is found and C revealed";
    // One counter per answer in sorted order: AB was found without a hint and stays at 0, C had
    // its only letter revealed.
    EXPECT_TRUE(s.game().store.GetHint() == std::vector<int32_t>({0, 1}));
}

// Only the challenging level stores its hint counters; they come back when it is started again,
// after the app was closed too, as far as the stored counters and the rows both reach.
TEST(AnswerList, TheChallengingLevelKeepsItsHints) {
    // Declared outside the blocks so that the folder outlives each screen. Every block closes its
    // screen before the next one opens the same data, which stands in for restarting the app.
    TestFolder data;
    {
        GridScreen s(CountryType::English, data.path);
        s.Flow().SetPlace({0, 3}); // an earlier level: nothing stored
        s.Play(kAnimals, {"CAT", "HORSE", "DOG"});
        EXPECT_TRUE(s.grid->UseHint());
        // The hint did reveal a letter; only the storing is left out.
        EXPECT_TRUE(s.game().store.GetHint().empty());
    }
    {
        GridScreen s(CountryType::English, data.path);
        s.game().store.SetLastStageLevel(0, 2);
        s.Flow().SetPlace({0, 2});
        s.Play(kAnimals, {"CAT", "HORSE", "DOG"});
        EXPECT_EQ(Shown(*s.grid), (Keys{".....", "...", "..."}));
        // Four hints reveal H, C, D and then O, which makes the counters 2, 1 and 1.
        for (int i = 0; i < 4; ++i)
            s.grid->UseHint();
        EXPECT_EQ(s.game().store.GetHint(), (std::vector<int32_t>{2, 1, 1}));
    }
    {
        GridScreen s(CountryType::English, data.path);
        // The last level is not set again here: it has to come from the stored data, as the
        // counters do.
        s.Flow().SetPlace({0, 2});
        s.Play(kAnimals, {"CAT", "HORSE", "DOG"});
        EXPECT_EQ(Shown(*s.grid), (Keys{"HO...", "C..", "D.."})) << "after a restart of the app";
        // HORSE already shows two letters, so the second round goes on with CAT.
        EXPECT_TRUE(s.grid->UseHint());
        EXPECT_EQ(Shown(*s.grid), (Keys{"HO...", "CA.", "D.."}));
        // The reset keeps revealed letters.
        s.grid->ResetTextBlocks();
        EXPECT_EQ(Shown(*s.grid), (Keys{"HO...", "CA.", "D.."}));
    }
    {
        // Counters that do not fit: clamped to the row, and only as many rows as both have.
        GridScreen s(CountryType::English, data.path);
        // The counters of the block before are still stored and must go first, so that the single
        // 9 is all that is left. HORSE has five cells and shows five letters; CAT and DOG have no
        // counter.
        s.game().store.ClearHint();
        s.game().store.SetHint(2, 0, 9);
        s.Flow().SetPlace({0, 2});
        s.Play(kAnimals, {"CAT", "HORSE", "DOG"});
        EXPECT_EQ(Shown(*s.grid), (Keys{"HORSE", "...", "..."}));
    }
}

TEST(AnswerList, ChineseCellsUseTheSmallerLetter) {
    GridScreen s(CountryType::SimpleChniese);
    s.Play({{"中", "国"}, {"人", "0"}}, {"中国"});
    EXPECT_FLOAT_EQ(s.grid->answerList().rows()[0]->cellList[0]->textObj->fontSize, 40);
    // The character takes three bytes in UTF-8, so this also shows that an answer is split by
    // letter, not by byte.
    EXPECT_EQ(s.grid->answerList().rows()[0]->cellList[1]->myWord, "国");
}
