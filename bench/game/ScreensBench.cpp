// The stage selection on the headless host: building the screen, and its frames at rest and while
// the strip glides between stages.
#include <benchmark/benchmark.h>

#include "Scenario.h"

#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "gameui/GameContext.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "stageselect/StageScrollView.h"

namespace {
HostOptions Phone(const std::string& dir, int w = 1080, int h = 1920) {
    return PhoneOptions("en-US", dir, w, h);
}

std::string TempData() {
    std::string dir = "/tmp/brimvale-bench-XXXXXX";
    return mkdtemp(dir.data());
}

// Brings a fresh game to the stage selection with the challenging level in the middle of the list.
void ToHub(HeadlessHost& host) {
    host.StepUntil([&] { return host.runtime().screens.currentScreen() == "SelectStage"; }, 5);
    GameContext::Of(host.runtime()).store.SetLastStageLevel(6, 3);
    host.runtime().screens.LoadScreen("SelectStage");
    host.StepSeconds(1.f); // caches warm, as in play
    host.Render();
}
} // namespace

// The screen start of the stage selection with the shipped twelve stages: the old screen goes,
// the new one is built, wakes (popups, coin area, thirteen circles) and runs its first update.
static void BM_SelectStageStart(benchmark::State& state) {
    const std::string dir = TempData();
    {
        HeadlessHost host(Phone(dir), BootGame);
        ToHub(host);
        for (auto _ : state) {
            host.runtime().screens.LoadScreen("SelectStage");
            host.Step(1);
        }
        state.counters["circles"] =
            double(host.runtime().FindComponent<StageScrollView>()->circleList.size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SelectStageStart)->Unit(benchmark::kMillisecond);

// The same up to its first drawn frame (rasters already made by an earlier visit).
static void BM_SelectStageStartToFirstFrame(benchmark::State& state) {
    const std::string dir = TempData();
    {
        HeadlessHost host(Phone(dir), BootGame);
        ToHub(host);
        for (auto _ : state) {
            host.runtime().screens.LoadScreen("SelectStage");
            host.Step(1);
            host.Step(1);
            host.Render();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SelectStageStartToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame (update + render): at rest (0), the start button pulsing; gliding (1), the strip
// stepped to the next or previous stage every half second.
static void BM_FrameSelectStage(benchmark::State& state) {
    const std::string dir = TempData();
    {
        HeadlessHost host(Phone(dir, int(state.range(1)), int(state.range(2))), BootGame);
        ToHub(host);
        const bool glide = state.range(0) != 0;
        int frame = 0;
        for (auto _ : state) {
            if (glide && frame % 30 == 0) {
                auto* sv = host.runtime().FindComponent<StageScrollView>();
                sv->OnPressedNextButton((frame / 30) % 2 == 0);
            }
            ++frame;
            host.Step(1);
            host.Render();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameSelectStage)
    ->Args({0, 1080, 1920})
    ->Args({1, 1080, 1920})
    ->Args({1, 1536, 2048})
    ->Unit(benchmark::kMillisecond);
