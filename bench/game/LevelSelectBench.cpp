// The level select of a tall stage on the headless host: building the screen (the tower with its
// buttons and labels) and one frame of it at 1080 × 1920, for stages from shipped size to 5,000 levels.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Scenario.h"
#include "TallStageContent.h"
#include "app/Boot.h"
#include "frame/ScreenFlow.h"
#include "gameui/GameContext.h"
#include "levelselect/Brimvale.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
// A phone at the stage select whose English stage 12 has `levels` levels, the challenging level half
// way up the first hundred.
struct TallPhone {
    TallStageContent content;
    std::string data;
    std::unique_ptr<HeadlessHost> host;
    explicit TallPhone(int levels = 100) : content{{{11, levels}}} {
        std::string t = "/tmp/brimvale-bench-XXXXXX";
        data = mkdtemp(t.data());
        host = std::make_unique<HeadlessHost>(PhoneOptions("en-US", data, 1080, 1920, content.root.string()),
                                              BootGame);
        host->StepUntil([&] { return host->runtime().screens.currentScreen() == "SelectStage"; }, 10);
        GameContext::Of(host->runtime()).store.SetLastStageLevel(11, 50);
    }
    ~TallPhone() {
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    // Loads the level select and runs the frames up to the built tower (the load lands at the end
    // of one frame, the screen starts in the next).
    Brimvale* Open() {
        Runtime& rt = host->runtime();
        rt.services.Get<ScreenFlow>().ToLevelSelect({11, 50});
        for (int frame = 0; frame < 4; ++frame) {
            host->Step(1);
            Brimvale* b = rt.FindComponent<Brimvale>();
            if (b && !b->levelButtons().empty()) return b;
        }
        return nullptr;
    }
};
} // namespace

// From the load request to the built screen (two frames, no drawing): the old screen torn down,
// the tower with 100 buttons and labels, popups and coins built and started.
static void BM_LevelSelectStart100Levels(benchmark::State& state) {
    TallPhone phone;
    phone.Open();
    phone.host->Step(2);
    for (auto _ : state) {
        Brimvale* tower = phone.Open();
        if (!tower || tower->levelButtons().size() != 100) {
            state.SkipWithError("the tower did not have 100 buttons");
            break;
        }
    }
}
BENCHMARK(BM_LevelSelectStart100Levels)->Unit(benchmark::kMillisecond);

// One frame (update + render) of the screen with clouds drifting and the start marker bobbing.
static void BM_LevelSelectFrame100Levels(benchmark::State& state) {
    TallPhone phone;
    phone.Open();
    phone.host->Step(30); // caches warm, as in play
    phone.host->Render();
    for (auto _ : state) {
        phone.host->Step(1);
        phone.host->Render();
    }
}
BENCHMARK(BM_LevelSelectFrame100Levels)->Unit(benchmark::kMillisecond);

// The same frame for stages of 80, 300 and 5,000 levels: only the part of the tower on screen
// should cost anything.
static void BM_LevelSelectFrame(benchmark::State& state) {
    TallPhone phone(int(state.range(0)));
    if (!phone.Open()) {
        state.SkipWithError("the tower was not built");
        return;
    }
    phone.host->Step(30);
    phone.host->Render();
    for (auto _ : state) {
        phone.host->Step(1);
        phone.host->Render();
    }
}
BENCHMARK(BM_LevelSelectFrame)->Arg(80)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);
