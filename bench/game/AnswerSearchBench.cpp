// The solvability check on the grids that are hard for it, the search as the game runs it against
// the literal step-by-step search; and over play states of every shipped 6 x 6 level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>

#include "LiteralAnswerSearch.h"
#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/StageMapManager.h"

namespace {
// Times the answer search on two kinds of input: a fixed table of hard grids, and play states
// grown from the shipped levels. The fast and the literal benchmark take their argument as an
// index into the same table, so equal arguments compare the same grid. The play states are built
// once, on first use, by placing answers on random paths and storing the blocks before each
// placement and at the end of the run. The last benchmark checks all of them in each pass and
// clocks every check separately.
struct Grid {
    const char* name;
    std::vector<std::string> rows; // '0' no block, lower case a found block
    std::vector<std::string> answers;
};

const std::vector<Grid>& Adversarial() {
    // The order matters: the DenseRange arguments below are positions in this list, 0 to 10 for
    // its eleven grids. A new grid needs a wider range, and one put in the middle shifts what the
    // later arguments mean.
    static const std::vector<Grid> grids = {
        {"all A, 8 A's", std::vector<std::string>(6, "AAAAAA"), {std::string(8, 'A')}},
        {"all A, 36 A's", std::vector<std::string>(6, "AAAAAA"), {std::string(36, 'A')}},
        {"all A, 6 A's and a B", std::vector<std::string>(6, "AAAAAA"), {std::string(6, 'A') + "B"}},
        {"all A, 35 A's and a B", std::vector<std::string>(6, "AAAAAA"), {std::string(35, 'A') + "B"}},
        {"one B in a corner, 10 A's and B",
         {"AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAB"},
         {std::string(10, 'A') + "B"}},
        {"three pockets, every block",
         {"AaAAaA", "aaAAaa", "AAAAAA", "AAAAAA", "aaAAAA", "AaAAAA"},
         {std::string(30, 'A')}},
        {"three rooms, every block",
         {"AAA0AA", "AAA0AA", "000AAA", "AAA0AA", "AAA0AA", "AAA0AA"},
         {std::string(27, 'A')}},
        {"A and B, repeated-letter words",
         {"ABABAB", "BABABA", "ABABAB", "BABABA", "ABABAB", "BABABA"},
         {"AABB", "BBBAAA", "AAAAB", "ABBA"}},
        {"six answers of one letter, half found",
         {"aaaaaa", "aaaaaa", "aaaAAA", "AAAAAA", "AAAAAA", "AAAAAA"},
         {"AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAAA"}},
        {"two letters, a 31-letter word (pathological)",
         {"AABAAB", "BAABab", "BBBBBA", "BAAAAA", "BABAAB", "BBABAB"},
         {"BBABBBAAAAAAABBABBBABABABAABABB"}},
        {"a C walled in by D, 10 A's, C, 10 A's",
         {"AAAAAA", "ADDDAA", "ADCDAA", "ADDDAA", "AAAAAA", "AAAAAA"},
         {std::string(10, 'A') + 'C' + std::string(10, 'A')}},
    };
    return grids;
}

void BM_CheckFast(benchmark::State& state) {
    const Grid& g = Adversarial()[state.range(0)];
    // The conversion is done once, ahead of the loop, so only the search is timed.
    const auto lit = LiteralAnswerSearch::FromRows(g.rows);
    const auto blocks = lit.Fast();
    AnswerSearch search;
    bool result = false;
    for (auto _ : state) {
        result = search.CanSpellAny(6, blocks, g.answers);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::string(g.name) + (result ? ": spellable, " : ": stuck, ") +
                   std::to_string(search.steps()) + " steps");
}
BENCHMARK(BM_CheckFast)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// The literal search, where it ends in reasonable time.
void BM_CheckLiteral(benchmark::State& state) {
    const Grid& g = Adversarial()[state.range(0)];
    LiteralAnswerSearch lit = LiteralAnswerSearch::FromRows(g.rows);
    lit.budget = 50'000'000;
    bool result = false;
    for (auto _ : state) {
        // Cleared in each pass, so the label gives the steps of one check and not a sum over the
        // passes.
        lit.steps = 0;
        result = lit.CanFindAnswer(g.answers);
        benchmark::DoNotOptimize(result);
        // SkipWithError does not leave the loop by itself, hence the break.
        if (lit.gaveUp) {
            state.SkipWithError("gave up after 50 million steps");
            break;
        }
    }
    state.SetLabel(std::string(g.name) + (result ? ": spellable, " : ": stuck, ") +
                   std::to_string(lit.steps) + " steps");
}
// The range stops at 8, which leaves out the last two grids of the table. The fixed three
// iterations bound the time spent on slow ones.
BENCHMARK(BM_CheckLiteral)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond)->Iterations(3);

// Play states of every shipped 6 x 6 level: answers found one by one, each on a randomly chosen
// path of its letters (often not the level's own), until the level is done or stuck.
struct PlayState {
    std::vector<AnswerSearch::Block> blocks;
    const std::vector<std::string>* answers;
};

const std::vector<PlayState>& ShippedStates() {
    static std::vector<std::string> letters; // keeps the blocks' letters alive
    static const std::vector<PlayState> states = [] {
        std::vector<PlayState> out;
        // Static because the play states keep pointers to these levels' answers after the lambda
        // has returned. The list must be complete before the first pointer is taken: a later
        // push_back could move the levels and leave the pointers dangling.
        static std::vector<LevelInfo> levels;
        StageMapManager manager(BV_CONTENT_DIR, "en-US");
        for (CountryType ct : kContentLanguages) {
            manager.ChangeStageMap(ct);
            for (const auto& stage : manager.stageList)
                for (const LevelInfo& level : stage)
                    if (level.problem.size() == 6) levels.push_back(level);
        }
        // The fixed seed makes runs of the same build check the same states, so their times can be
        // compared.
        std::mt19937 rng(5);
        for (const LevelInfo& level : levels) {
            for (int run = 0; run < 3; ++run) {
                // Empty cells get no block, so an index here is not row * 6 + column: if only (0,
                // 2) is empty, the block at (0, 3) has index 2.
                std::vector<AnswerSearch::Block> blocks;
                for (int r = 0; r < 6; ++r)
                    for (int c = 0; c < 6; ++c)
                        if (!GridGeometry::IsEmptyCell(level.problem[r][c]))
                            blocks.push_back({{r, c}, level.problem[r][c], false});
                std::vector<std::size_t> order(level.answers.size());
                for (std::size_t i = 0; i < order.size(); ++i)
                    order[i] = i;
                std::shuffle(order.begin(), order.end(), rng);
                for (std::size_t a : order) {
                    // Stored before the answer is placed. A run that places all of 4 answers gives
                    // 5 states, the last one pushed after the loop.
                    out.push_back({blocks, &level.answers});
                    // Every path of the answer on blocks not found, then one of them at random.
                    const auto word = LetterText::SplitLetters(level.answers[a]);
                    std::vector<std::vector<std::size_t>> paths;
                    std::vector<std::size_t> path;
                    // Depth-first search with backtracking: `path` holds the block indices chosen
                    // so far, and its length is the position of the next letter to match. `at` is
                    // the last block chosen; it is not read while the path is empty, so the outer
                    // call's 0 does not limit where a path starts.
                    std::function<void(std::size_t)> walk = [&](std::size_t at) {
                        if (path.size() == word.size()) {
                            paths.push_back(path);
                            return;
                        }
                        // Once 64 paths are stored, this test ends the loops at every depth, so
                        // the random pick is among the first 64 found. It keeps repeated letters
                        // from producing a huge list.
                        for (std::size_t k = 0; k < blocks.size() && paths.size() < 64; ++k) {
                            const auto& b = blocks[k];
                            if (b.found || b.letter != word[path.size()] ||
                                std::find(path.begin(), path.end(), k) != path.end())
                                continue;
                            if (!path.empty() && !GridGeometry::AreNeighbours(blocks[at].cell, b.cell))
                                continue;
                            path.push_back(k);
                            walk(k);
                            path.pop_back();
                        }
                    };
                    walk(0);
                    // Ends the run at the first answer in the shuffled order that has no path,
                    // even if a later one still has. It also keeps the modulo below from dividing
                    // by zero.
                    if (paths.empty()) break;
                    // The random number is drawn once, for the whole loop. Paths count by
                    // direction: AA on two touching blocks gives two paths that mark the same
                    // blocks.
                    for (std::size_t k : paths[rng() % paths.size()])
                        blocks[k].found = true;
                }
                out.push_back({blocks, &level.answers});
            }
        }
        return out;
    }();
    return states;
}

void BM_CheckShippedPlayStates(benchmark::State& state) {
    // Called ahead of the timed loop, so building the states is not measured.
    const auto& states = ShippedStates();
    AnswerSearch search;
    double worst = 0, total = 0;
    int stuck = 0, gaveUp = 0;
    uint64_t mostSteps = 0;
    for (auto _ : state) {
        // These two restart in each pass and so count states, while the worst and total times
        // gather over all passes.
        stuck = gaveUp = 0;
        for (const PlayState& s : states) {
            const auto t0 = std::chrono::steady_clock::now();
            // The level's full answer list is passed, including answers already placed; only the
            // blocks' found flags tell the states of a run apart.
            const bool ok = search.CanSpellAny(6, s.blocks, *s.answers);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, us);
            total += us;
            stuck += !ok;
            gaveUp += search.gaveUp();
            mostSteps = std::max(mostSteps, search.steps());
        }
    }
    state.counters["states"] = double(states.size());
    state.counters["stuck"] = stuck;
    state.counters["gave_up"] = gaveUp;
    state.counters["most_steps"] = double(mostSteps);
    state.counters["worst_us"] = worst;
    // The total covers every pass, so it is divided by states times passes: 1000 states in 4
    // passes are 4000 checks.
    state.counters["mean_us"] = total / (double(states.size()) * double(state.iterations()));
}
BENCHMARK(BM_CheckShippedPlayStates)->Unit(benchmark::kMillisecond);
} // namespace
