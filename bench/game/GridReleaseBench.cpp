// One release on a 6 x 6 grid: the word check, the solvability check and the notices, through the
// grid's own calls and through a whole frame of the real pointer path.
#include <benchmark/benchmark.h>

#include "GridScreen.h"
#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/StageMapManager.h"

namespace {
struct Level {
    const char* name;
    LevelGrid grid;
    std::vector<std::string> answers;
    std::vector<std::pair<int, int>> found; // blocks found before the releases
};

LevelGrid Rows(const std::vector<std::string>& rows) {
    LevelGrid g;
    for (const std::string& r : rows) {
        g.emplace_back();
        for (char c : r)
            g.back().push_back(std::string(1, c));
    }
    return g;
}

Level Make(int which) {
    switch (which) {
    case 0: {
        // The first shipped English 6 x 6 level.
        StageMapManager manager(BV_CONTENT_DIR, "en-US");
        manager.ChangeStageMap(CountryType::English);
        for (const auto& stage : manager.stageList)
            for (const LevelInfo& level : stage)
                if (level.problem.size() == 6) return {"first shipped 6x6", level.problem, level.answers, {}};
        return {};
    }
    case 1:
        return {"all A, six answers of six",
                Rows(std::vector<std::string>(6, "AAAAAA")),
                std::vector<std::string>(6, "AAAAAA"),
                {}};
    case 2: {
        // Stuck: three pockets that a path through every block cannot all reach.
        Level l{"all A, stuck with every block needed",
                Rows(std::vector<std::string>(6, "AAAAAA")),
                {std::string(30, 'A')},
                {{0, 1}, {1, 0}, {1, 1}, {0, 4}, {1, 4}, {1, 5}}};
        return l;
    }
    default:
        return {"two letters, a 31-letter answer (pathological)",
                Rows({"AABAAB", "BAABAB", "BBBBBA", "BAAAAA", "BABAAB", "BBABAB"}),
                {"BBABBBAAAAAAABBABBBABABABAABABB"},
                {{1, 4}, {1, 5}}};
    }
}

// The release itself: SetIsPressed(false) after a wrong two-block trace, as the grid's Update calls it.
void BM_ReleaseHandling(benchmark::State& state) {
    GridScreen s;
    Level level = Make(int(state.range(0)));
    s.Play(level.grid, level.answers);
    for (auto [r, c] : level.found)
        s.Block(r, c)->isDone = true;
    SolvingArea& grid = *s.grid;
    ExampleBlock* a = nullptr;
    ExampleBlock* b = nullptr;
    for (auto& x : grid.letterBlocks().blocks())
        for (auto& y : grid.letterBlocks().blocks())
            if (!a && !x->isDone && !y->isDone && x.get() != y.get() &&
                GridGeometry::AreNeighbours({x->myPos.y, x->myPos.x}, {y->myPos.y, y->myPos.x})) {
                a = x.get();
                b = y.get();
            }
    bool solvable = grid.CanFindAnswer();
    for (auto _ : state) {
        state.PauseTiming();
        // A frame between releases, as in play: it also lets the runtime drop ended routines.
        s.host->Step();
        grid.SetIsPressed(true);
        grid.PressedCheckTextBlock(a);
        grid.PressedCheckTextBlock(b);
        state.ResumeTiming();
        grid.SetIsPressed(false);
    }
    state.SetLabel(std::string(level.name) + (solvable ? ", solvable" : ", stuck"));
}
BENCHMARK(BM_ReleaseHandling)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The frame in which the finger lifts, on the headless host: events, updates, the release, tweens.
void BM_ReleaseFrame(benchmark::State& state) {
    GridScreen s;
    Level level = Make(int(state.range(0)));
    s.Play(level.grid, level.answers);
    for (auto [r, c] : level.found)
        s.Block(r, c)->isDone = true;
    // Two neighbours on the bottom row, which no pocket wall touches.
    const Vec2 from = s.At(5, 2), to = s.At(5, 3);
    for (auto _ : state) {
        state.PauseTiming();
        s.Settle();
        s.Press(from);
        s.Move(to);
        s.host->SetPointer(to, false);
        state.ResumeTiming();
        s.host->Step();
    }
    state.SetLabel(level.name);
}
BENCHMARK(BM_ReleaseFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Iterations(200);
} // namespace

BENCHMARK_MAIN();
