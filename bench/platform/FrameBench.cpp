// Start-up and frame cost of the game on the headless host (software renderer).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "frame/ScreenFlow.h"
#include "platform/core/Object.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/render/FontResolver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "puzzle/model/StageMapManager.h"

extern char** environ;

namespace {
HostOptions Phone(int w, int h, const char* lang) {
    HostOptions o;
    o.headless = true;
    o.screenWidth = w;
    o.screenHeight = h;
    o.lang = lang;
    o.contentDir = BV_SOURCE_DIR "/content";
    return o;
}
} // namespace

namespace {
// Runs a program to its end; false when it could not start or did not exit with 0.
bool RunToEnd(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game binary measured: this build's, or another one named by BV_BENCH_GAME (an earlier build,
// for before and after).
std::string GameBinary() {
    const char* other = std::getenv("BV_BENCH_GAME");
    return other && *other ? other : BV_GAME_BINARY;
}

// A new empty folder under BV_BENCH_TMP (default /tmp): a tmpfs there takes the disk's flushes of the
// game's saves, which other work on the machine can slow down many times, out of the numbers.
struct FreshFolder {
    std::string path = [] {
        const char* root = std::getenv("BV_BENCH_TMP");
        std::string t = std::string(root && *root ? root : "/tmp") + "/brimvale-bench-XXXXXX";
        return std::string(mkdtemp(t.data()));
    }();
    ~FreshFolder() { std::filesystem::remove_all(path); }
};
} // namespace

namespace {
// A player's first start, from exec to the first frame written as a PNG at 720 x 1280 in `folder`: the
// game binary runs one frame in a data folder of its own (nothing there yet) and exits.
bool GameToFirstFrame(const std::string& game, const FreshFolder& folder) {
    return RunToEnd({game, "--headless", "--screen", "720x1280", "--run-seconds", "0", "--screenshot",
                     folder.path + "/first.png", "--data-dir", folder.path + "/data", "--content",
                     BV_SOURCE_DIR "/content"});
}

// The floor of that start: a bare SDL program (bench/platform/FloorProgram.cpp) opening the game's CJK
// font, drawing one line at 720 x 1280 and writing it into `folder` with the game's PNG writer.
bool FloorToFirstFrame(const FontFace& cjk, const FreshFolder& folder) {
    return RunToEnd(
        {BV_FLOOR_PROGRAM, cjk.file, std::to_string(cjk.index), "720x1280", folder.path + "/floor.png"});
}

// The CJK face the floor draws with; empty (and the benchmark skipped) when it is not installed.
FontFace FloorFace(benchmark::State& state) {
    FontFace cjk = MatchFont("Noto Sans CJK KR:style=Regular", "Noto Sans CJK KR");
    if (cjk.file.empty()) state.SkipWithError("Noto Sans CJK KR is not installed");
    return cjk;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

static void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const std::string game = GameBinary();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<FreshFolder>();
        state.ResumeTiming();
        if (!GameToFirstFrame(game, *folder)) {
            state.SkipWithError("the game failed");
            break;
        }
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

static void BM_FloorProgramToFirstFrame(benchmark::State& state) {
    const FontFace cjk = FloorFace(state);
    if (cjk.file.empty()) return;
    // A new folder each run, as the game's: creating a file costs more than rewriting one.
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<FreshFolder>();
        state.ResumeTiming();
        if (!FloorToFirstFrame(cjk, *folder)) {
            state.SkipWithError("the floor program failed");
            break;
        }
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorProgramToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

// The two starts above in turn, game then floor, 21 pairs: the median of each pair's ratio holds when
// the shared machine's speed drifts between the two benchmarks' runs. The time is the pair's.
static void BM_FirstFrameOverFloor(benchmark::State& state) {
    const std::string game = GameBinary();
    const FontFace cjk = FloorFace(state);
    if (cjk.file.empty()) return;
    std::vector<double> games, floors, ratios;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : state) {
        FreshFolder gameFolder, floorFolder;
        const Clock::time_point start = Clock::now();
        const bool gameRan = GameToFirstFrame(game, gameFolder);
        const Clock::time_point between = Clock::now();
        const bool floorRan = FloorToFirstFrame(cjk, floorFolder);
        const Clock::time_point end = Clock::now();
        if (!gameRan || !floorRan) {
            state.SkipWithError(gameRan ? "the floor program failed" : "the game failed");
            break;
        }
        games.push_back(ms(between - start));
        floors.push_back(ms(end - between));
        ratios.push_back(games.back() / floors.back());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["game_ms"] = Median(games);
    state.counters["floor_ms"] = Median(floors);
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_FirstFrameOverFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

// One frame (update + render) of the busiest screen so far: the first-start chooser over the splash.
static void BM_FrameSplashChooser(benchmark::State& state) {
    std::string dir = "/tmp/brimvale-bench-XXXXXX";
    mkdtemp(dir.data());
    HostOptions o = Phone(int(state.range(0)), int(state.range(1)), "ko-KR");
    o.dataDir = dir;
    {
        HeadlessHost host(o, BootGame);
        host.Step(10); // caches warm, as in play
        host.Render();
        for (auto _ : state) {
            host.Step(1);
            host.Render();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameSplashChooser)->Args({1080, 1920})->Args({1080, 2340})->Unit(benchmark::kMillisecond);

namespace {
// A scroll view of 100 items of five objects each (panel, icon, label, button, caption): 500
// objects under a masked, vertically scrolling view, the shape of a long list screen.
Object* BuildScrollList() {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    Object* view = Object::Create("View", canvas);
    view->rect().Stretch(40, 160, 40, 160);
    view->AddComponent<Image>()->color = Color::RGBA8(0xF2, 0xE4, 0xD0);
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Object* content = Object::Create("Content", view);
    content->rect().anchorMin = {0, 1};
    content->rect().anchorMax = {1, 1};
    content->rect().pivot = {0.5f, 1};
    content->rect().sizeDelta = {0, 100 * 120};
    scroll->content = content;
    for (int i = 0; i < 100; ++i) {
        Object* item = Object::Create("Item" + std::to_string(i), content);
        item->rect().anchorMin = {0, 1};
        item->rect().anchorMax = {1, 1};
        item->rect().pivot = {0.5f, 1};
        item->rect().sizeDelta = {-20, 110};
        item->rect().anchoredPosition = {0, -120.f * i};
        auto* panel = item->AddComponent<Image>();
        panel->rounded = 16;
        Object* icon = Object::Create("Icon", item);
        icon->rect().SetFixed({0, 0.5f}, {90, 90}, {60, 0});
        icon->AddComponent<Image>()->color = Color::RGBA8(0x6A, 0xB0, 0x4C);
        Object* label = Object::Create("Label", item);
        label->rect().SetFixed({0.5f, 0.5f}, {300, 60}, {-40, 0});
        auto* text = label->AddComponent<Text>();
        text->text = "Stage " + std::to_string(i + 1);
        text->fontSize = 36;
        Object* button = Object::Create("Button", item);
        button->rect().SetFixed({1, 0.5f}, {160, 80}, {-100, 0});
        auto* face = button->AddComponent<Image>();
        face->rounded = 20;
        face->color = Color::RGBA8(0xF5, 0xA6, 0x23);
        button->AddComponent<Button>();
        Object* caption = Object::Create("Caption", button);
        caption->rect().Stretch();
        auto* play = caption->AddComponent<Text>();
        play->text = "Play";
        play->color = Color::White();
    }
    return content;
}
} // namespace

// One frame (update + layout + hit tests + render) of the list at 1080 × 1920, with the layout
// cache on or off. The pointer hovers down and up across the items, three reports a frame; with
// `scroll` the content also moves every frame, so every placement under it is recomputed. Without
// `draw` the frame stops before rendering: what is left is layout, hit tests and updates.
static void BM_FrameScrollList(benchmark::State& state) {
    HostOptions o = Phone(1080, 1920, "en-US");
    Object* content = nullptr;
    HeadlessHost host(o, [&](Runtime&) { content = BuildScrollList(); });
    host.runtime().layout->cache = state.range(0) != 0;
    const bool scroll = state.range(1) != 0;
    const bool draw = state.range(2) != 0;
    host.Step(10); // caches warm, as in play
    host.Render();
    float y = 300;
    float dy = 20;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            if (y < 300 || y > 1600) dy = -dy;
            y += dy;
            host.SetPointer({540 + (y - 960) * 0.3f, y}, false);
        }
        if (scroll) {
            Vec2& at = content->rect().anchoredPosition;
            at.y = at.y > 6000 ? 0 : at.y + 4;
        }
        host.Step(1);
        if (draw) host.Render();
    }
}
BENCHMARK(BM_FrameScrollList)
    ->ArgsProduct({{1, 0}, {0, 1}, {1, 0}})
    ->ArgNames({"cache", "scroll", "draw"})
    ->Unit(benchmark::kMillisecond);

// One frame (update + render) of the in-game screen on the busiest kind of level: a 6 × 6 grid with
// the most answers of the English content, its answer list laid out, the pointer tracing across
// the grid so the blocks take their pressed look, at a phone's and a notched phone's size.
static void BM_FrameInGame(benchmark::State& state) {
    std::string dir = "/tmp/brimvale-bench-XXXXXX";
    mkdtemp(dir.data());
    HostOptions o = Phone(int(state.range(0)), int(state.range(1)), "en-US");
    o.dataDir = dir;
    {
        HeadlessHost host(o, BootGame);
        host.StepUntil([&] { return host.runtime().screens.currentScreen() == "SelectStage"; }, 5);
        StageMapManager* maps = &host.runtime().services.Get<StageMapManager>();
        StageLevel busiest{0, 0};
        size_t most = 0;
        for (int s = 0; s < maps->GetStageCnt(CountryType::English); ++s)
            for (int l = 0; l < maps->GetStageLevelCount(s); ++l)
                if (maps->GetStageMap(s, l).size() == 6 && maps->GetAnswer(s, l).size() > most) {
                    most = maps->GetAnswer(s, l).size();
                    busiest = {s, l};
                }
        host.runtime().services.Get<ScreenFlow>().PlayLevel(busiest);
        host.StepSeconds(1.5f); // blocks grown, caches warm, as in play
        host.Render();
        float t = 0;
        for (auto _ : state) {
            t += 1.f / 60.f;
            // A finger sweeping to and fro over the grid, held, as while tracing.
            host.SetPointer({540 + 300 * std::sin(t * 3.f), float(o.screenHeight) * 0.55f}, true);
            host.Step(1);
            host.Render();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameInGame)->Args({1080, 1920})->Args({1080, 2340})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
