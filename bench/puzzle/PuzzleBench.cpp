// Speed of stage loading, the solver on the hardest shipped levels, the level generator and the daily puzzle.
#include <algorithm>
#include <benchmark/benchmark.h>

#include "puzzle/model/ContentChecker.h"
#include "puzzle/model/DailyPuzzle.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/StageMapManager.h"

#include "puzzle/model/WordList.h"

#ifdef BV_HAVE_MAPS_TOOL
#include "StageGenerator.h"
#endif

namespace {

// Times the puzzle model directly, without a host or a runtime: loading stages, solving levels,
// making new ones and checking the content. Most benchmarks take a CountryType number as their
// first argument, prepare their levels or words before the loop, and time only the model call.
// Results go through DoNotOptimize or into the label, so the work cannot be dropped as unused, and
// the label shows how much was solved or loaded.
void BM_LoadAllStagesOfLanguage(benchmark::State& state) {
    const auto ct = static_cast<CountryType>(state.range(0));
    StageMapManager manager(BV_CONTENT_DIR, "en-US");
    std::size_t levels = 0;
    for (auto _ : state) {
        manager.ChangeStageMap(ct);
        // Reset each pass, so the label gives the count of one load and not a sum over the
        // iterations.
        levels = 0;
        for (const auto& stage : manager.stageList)
            levels += stage.size();
        benchmark::DoNotOptimize(levels);
    }
    state.SetLabel(std::string(CountryTypeName(ct)) + ", " + std::to_string(levels) + " levels");
}
BENCHMARK(BM_LoadAllStagesOfLanguage)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The shipped 6 x 6 levels that take the solver the most search nodes, over every language.
const std::vector<LevelInfo>& HardestLevels() {
    // Built once, on the first call, by solving each 6 x 6 level of every content language. That
    // long step runs before the caller's timed loop, and later calls reuse the list.
    static const std::vector<LevelInfo> hardest = [] {
        std::vector<std::pair<uint64_t, LevelInfo>> all;
        StageMapManager manager(BV_CONTENT_DIR, "en-US");
        for (CountryType ct : kContentLanguages) {
            manager.ChangeStageMap(ct);
            for (const auto& stage : manager.stageList)
                for (const LevelInfo& level : stage) {
                    if (level.problem.size() != 6) continue;
                    LevelSolver solver(level.answers, level.problem);
                    // The level is copied, because the manager moves on to other languages and is
                    // gone when the lambda returns.
                    all.emplace_back(solver.Solve().nodes, level);
                }
        }
        // Ranked by search nodes and not by time, so a busy machine does not disturb the order.
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<LevelInfo> top;
        // At most eight are kept, and fewer when the content has fewer, so callers must check
        // their index.
        for (std::size_t i = 0; i < std::min<std::size_t>(8, all.size()); ++i)
            top.push_back(all[i].second);
        return top;
    }();
    return hardest;
}

void BM_SolveHardestShippedLevel(benchmark::State& state) {
    const auto& levels = HardestLevels();
    // Must come before the indexing below, which has no bounds check of its own. Returning without
    // entering the loop is allowed once the run is marked as skipped.
    if (static_cast<std::size_t>(state.range(0)) >= levels.size()) {
        state.SkipWithError("not enough 6x6 levels shipped");
        return;
    }
    const LevelInfo& level = levels[state.range(0)];
    uint64_t nodes = 0;
    for (auto _ : state) {
        // A new solver each pass, so its construction is timed together with the search.
        LevelSolver solver(level.answers, level.problem);
        const LevelSolution solution = solver.Solve();
        nodes = solution.nodes;
        benchmark::DoNotOptimize(solution.paths.data());
    }
    state.SetLabel(std::to_string(level.answers.size()) + " answers, " + std::to_string(nodes) + " nodes");
}
BENCHMARK(BM_SolveHardestShippedLevel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SolveEveryShipped6x6(benchmark::State& state) {
    // Levels are gathered before the loop, which keeps loading out of the solving time.
    std::vector<LevelInfo> levels;
    StageMapManager manager(BV_CONTENT_DIR, "en-US");
    manager.ChangeStageMap(static_cast<CountryType>(state.range(0)));
    for (const auto& stage : manager.stageList)
        for (const LevelInfo& level : stage)
            if (level.problem.size() == 6) levels.push_back(level);
    for (auto _ : state)
        for (const LevelInfo& level : levels) {
            LevelSolver solver(level.answers, level.problem);
            benchmark::DoNotOptimize(solver.Solve().status);
        }
    // One iteration solves the whole set, so the rate reads as levels per second: 20 iterations
    // over 100 levels count as 2,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(levels.size()));
    state.SetLabel(std::string(CountryTypeName(static_cast<CountryType>(state.range(0)))) + ", " +
                   std::to_string(levels.size()) + " levels");
}
BENCHMARK(BM_SolveEveryShipped6x6)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// Worst cases for the search: a 6 x 6 of very few letters, cut row by row into distinct words, so every
// answer can be traced in dozens of places. Args: word length, alphabet size (enough distinct words for 36).
void BM_SolveFewLetterGrid(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const auto letters = static_cast<uint32_t>(state.range(1));
    // A fixed seed gives the same grid on every run, so results can be compared.
    uint64_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential step that relies on unsigned 64-bit wrap-around. The low bits of
        // such a generator repeat quickly, so only the top 31 are returned.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(seed >> 33);
    };
    std::vector<std::string> answers;
    LevelGrid grid(6, std::vector<std::string>(6));
    std::string all;
    // Ends only if the alphabet yields enough distinct words and should land on exactly 36
    // letters, so the length must divide 36. Length 2 with 5 letters needs 18 words out of 25
    // possible; length 6 with 2 letters needs 6 out of 64.
    while (all.size() < 36) {
        std::string word;
        for (std::size_t k = 0; k < length; ++k)
            word += static_cast<char>('A' + next() % letters);
        if (std::find(answers.begin(), answers.end(), word) != answers.end()) continue;
        answers.push_back(word);
        all += word;
    }
    for (std::size_t i = 0; i < 36; ++i)
        grid[i / 6][i % 6] = std::string(1, all[i]);
    // Filled in reading order: letter 13 went to row 2, column 1. A word may run over a row's end,
    // as the second word of length 4 does with cells 4 to 7, so whether the grid can be solved is
    // left to the status check in the loop.
    uint64_t nodes = 0;
    for (auto _ : state) {
        LevelSolver solver(answers, grid);
        const LevelSolution solution = solver.Solve();
        nodes = solution.nodes;
        if (solution.status != SolveStatus::Solved) state.SkipWithError("no solution found");
    }
    state.SetLabel(std::to_string(answers.size()) + " answers, " + std::to_string(nodes) + " nodes");
}
BENCHMARK(BM_SolveFewLetterGrid)
    ->Args({2, 5})
    ->Args({3, 3})
    ->Args({4, 3})
    ->Args({6, 2})
    ->Unit(benchmark::kMicrosecond);

#ifdef BV_HAVE_MAPS_TOOL
// Levels per second for a late-game band: 6 x 6, many answers, a few holes.
void BM_GenerateLevels(benchmark::State& state) {
    const auto ct = static_cast<CountryType>(state.range(0));
    const int32_t size = static_cast<int32_t>(state.range(1));
    StagePlan plan;
    plan.stages.push_back({1, {}});
    PlanBand band;
    band.sizes = {size};
    // Size 6 asks for 8 to 12 answers; any other size, such as the 3 registered below, asks for 2
    // to 3.
    band.minAnswers = size == 6 ? 8 : 2;
    band.maxAnswers = size == 6 ? 12 : 3;
    band.maxHoles = 2;
    const WordList list = WordList::Load(std::filesystem::path(BV_CONTENT_DIR) / "words" /
                                             (std::string(CountryTypeName(ct)) + ".txt"),
                                         "en-US");
    const std::vector<std::string>& words = list.words;
    StageGenerator generator(plan, ct, words, {}, 1);
    // Seeded once outside the loop: each pass draws on from where the last one stopped, so levels
    // vary within a run while the sequence starts the same each time.
    DeterministicRng rng(42);
    int32_t made = 0;
    for (auto _ : state) {
        auto level = generator.MakeLevel(band, 0.8, -1, 0, ++made, rng);
        benchmark::DoNotOptimize(level);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateLevels)->Args({1, 3})->Args({1, 6})->Args({2, 6})->Unit(benchmark::kMicrosecond);
#endif

// One day's level as the game makes it, over a year of days so every grid size of the week counts.
void BM_DailyPuzzleDay(benchmark::State& state) {
    const auto ct = static_cast<CountryType>(state.range(0));
    const WordList list =
        WordList::Load(std::string(BV_CONTENT_DIR) + "/words/" + CountryTypeName(ct) + ".txt", "en-US");
    // Built before the loop, so its cost is left to BM_DailyPuzzleFromWordList. The list is
    // declared first and so outlives the puzzle made from its words.
    const DailyPuzzle daily(ct, list.words);
    const int64_t first = CalendarDate{2027, 1, 4}.ToDays();
    int64_t day = 0;
    for (auto _ : state) {
        // 364 days are exactly 52 weeks, so a full round meets each weekday equally often. Day 363
        // is 2 January 2028, and day 364 wraps back to the first date, a Monday.
        auto level = daily.Make(CalendarDate::FromDays(first + day++ % 364));
        benchmark::DoNotOptimize(level);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(CountryTypeName(ct));
}
BENCHMARK(BM_DailyPuzzleDay)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// Reading the word list and building the day pool: what the game pays once before its first daily.
void BM_DailyPuzzleFromWordList(benchmark::State& state) {
    const auto ct = static_cast<CountryType>(state.range(0));
    const std::string path = std::string(BV_CONTENT_DIR) + "/words/" + CountryTypeName(ct) + ".txt";
    for (auto _ : state) {
        // Both objects are made and destroyed inside the loop, so freeing them is timed too.
        const WordList list = WordList::Load(path, "en-US");
        DailyPuzzle daily(ct, list.words);
        benchmark::DoNotOptimize(daily);
    }
    state.SetLabel(CountryTypeName(ct));
}
BENCHMARK(BM_DailyPuzzleFromWordList)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

} // namespace

// Benchmarks register themselves during static initialisation, before main runs, so the one
// registered below this line is included as well.
BENCHMARK_MAIN();

// What the game's start spends checking the shipped content, and the full proof the content tool runs.
void BM_ContentCheck(benchmark::State& state) {
    const bool atStart = state.range(0) == 1;
    std::size_t errors = 0;
    for (auto _ : state) {
        // A new checker each pass keeps errors from piling up across iterations. Errors do not
        // stop the benchmark; their number only appears in the label.
        ContentChecker checker(BV_CONTENT_DIR, "en-US",
                               atStart ? ContentChecker::kAtStart : ContentChecker::kFullProof);
        checker.Run();
        errors = checker.errors.size();
        benchmark::DoNotOptimize(errors);
    }
    state.SetLabel(std::string(atStart ? "at start" : "full proof") + ", " + std::to_string(errors) +
                   " errors");
}
BENCHMARK(BM_ContentCheck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
