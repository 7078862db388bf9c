/*
 * Drives the level solver with one-line levels that StageMapParser reads and the tests hand over
 * as answers and grid. Solved results go through a separate check of the paths, because a level
 * may have several valid solutions and no fixed one can be expected. The other tests cover levels
 * with no solution, the search for a trace that blocks the rest, and the undecided result reached
 * under a small budget.
 */
#include "puzzle/model/LevelSolver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

#include "puzzle/model/LetterText.h"
#include "puzzle/model/StageMapParser.h"

namespace {

// Checks the solver's paths against the rules of play rather than trusting it.
void ExpectPlayable(const LevelInfo& level, const LevelSolution& solution) {
    ASSERT_EQ(solution.status, SolveStatus::Solved);
    ASSERT_EQ(solution.paths.size(), level.answers.size());
    std::set<GridCell> used;
    for (std::size_t a = 0; a < level.answers.size(); ++a) {
        const std::vector<std::string> letters = LetterText::SplitLetters(level.answers[a]);
        const std::vector<GridCell>& path = solution.paths[a];
        // Lengths must match before the loop, which indexes the letters by the position in the
        // path.
        ASSERT_EQ(path.size(), letters.size()) << level.answers[a];
        for (std::size_t k = 0; k < path.size(); ++k) {
            EXPECT_EQ(level.problem[path[k].row][path[k].col], letters[k]);
            EXPECT_TRUE(used.insert(path[k]).second) << "cell used twice";
            if (k > 0) {
                // The used set already refuses a repeated cell, so a difference of at most 1 in
                // row and in column means one of the eight neighbours.
                EXPECT_LE(std::abs(path[k].row - path[k - 1].row), 1);
                EXPECT_LE(std::abs(path[k].col - path[k - 1].col), 1);
            }
        }
    }
    std::size_t blocks = 0;
    // Each cell other than "0" has to be consumed: the 6 x 6 level has 36 blocks for six answers
    // of six letters.
    for (const auto& row : level.problem)
        for (const std::string& cell : row)
            blocks += cell != "0";
    EXPECT_EQ(used.size(), blocks) << "a block was left over";
}

LevelInfo Level(const std::string& line) { return StageMapParser::ParseLine(line, "test", 1, "en-US"); }

} // namespace

TEST(LevelSolver, SolvesLevelsThatCanBeCleared) {
    const char* lines[] = {
        "1 1 AB A/B 0/0",
        "2 2 AB BA A/B B/A",
        "3 2 CAT DOG C/A/T D/O/G 0/0/0",
        // The first place to spell ON is a trap: it takes the only O that TO can use.
        "4 2 TO ON T/O/N/O 0/0/0/0 0/0/0/0 0/0/0/0",
        "5 3 TEA EAT ATE T/E/A E/A/T A/T/E",
        // A 6 x 6 of three letters: every answer can be traced in many places.
        ("6 6 ABCCBA BACCAB CABBAC ACBBCA BCAACB CBAABC A/B/C/C/B/A B/A/C/C/A/B C/A/B/B/A/C A/C/B/B/C/A "
         "B/C/A/A/C/B C/B/A/A/B/C"),
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const LevelInfo level = Level(line);
        LevelSolver solver(level.answers, level.problem);
        const LevelSolution solution = solver.Solve();
        ExpectPlayable(level, solution);
    }
}

TEST(LevelSolver, FindsNoSolutionWhenNoneExists) {
    struct Case {
        const char* why;
        const char* line;
    };
    const Case cases[] = {
        {"a block is left over", "1 1 AB A/B C/0"},
        {"letters outnumber the blocks", "2 2 AB BA A/B 0/0"},
        {"an answer is not in the grid", "3 2 AB CD A/B C/E"},
        {"answer letters not neighbours", "4 2 AD BC A/B/0 0/0/C 0/0/D"},
        {"two answers need the same block", "5 2 AB CB A/B/C 0/0/0 D/0/0"},
        {"disjoint paths impossible though each answer fits", "6 2 ABC DBE A/B/C D/E/B 0/0/0"},
        {"not square", "7 1 AB A/B 0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LevelInfo level = Level(c.line);
        // Level 7 gets its short row here, after parsing, since the parser refuses a grid that is
        // not square.
        if (level.levelNum == 7) level.problem[1].pop_back();
        LevelSolver solver(level.answers, level.problem);
        EXPECT_EQ(solver.Solve().status, SolveStatus::NoSolution);
    }
}

TEST(LevelSolver, FindsTheTraceThatLeavesTheGridStuck) {
    // Tracing ON on the first O takes the only O next to T: neither TO nor ON is left.
    const LevelInfo trap = Level("1 2 TO ON T/O/N/O 0/0/0/0 0/0/0/0 0/0/0/0");
    LevelSolver solver(trap.answers, trap.problem);
    const auto dead = solver.FindDeadEndTrace();
    ASSERT_TRUE(dead.has_value());
    EXPECT_EQ(dead->answer, 1u);
    // The path covers O and N in columns 1 and 2, leaving T in column 0 and O in column 3, which
    // do not touch.
    EXPECT_EQ(dead->path, (std::vector<GridCell>{{0, 1}, {0, 2}}));
    EXPECT_EQ(solver.Solve().status, SolveStatus::Solved);

    const LevelInfo open = Level("2 2 AB CD A/B C/D");
    EXPECT_FALSE(LevelSolver(open.answers, open.problem).FindDeadEndTrace().has_value());
}

TEST(LevelSolver, GivesUpInsteadOfRunningAwayOnUniformGrids) {
    LevelGrid grid(6, std::vector<std::string>(6, "A"));
    LevelSolver solver({"AAAAAAAA", "AAAAAAAA"}, grid, 10'000);
    // All cells hold A, so the eight-cell walks far outnumber the limit of 10'000. With the path
    // list cut short, the solver must answer Undecided, as it cannot claim NoSolution.
    EXPECT_FALSE(solver.PathsComplete());
    EXPECT_EQ(solver.Solve().status, SolveStatus::Undecided);
}
