// The first frames of new screens as a player sees them (frames drawn and timed each, as with
// --frame-stats): the level select from the request at the stage select, and the result view from
// the last word of a level. Each run starts a fresh game, so no raster of the screen is made yet.
// Counters: the slowest of those frames (max_ms), the time from the request to the first picture
// of the screen (to_picture_ms) and the frames it was held for (held).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Scenario.h"
#include "app/AutoPlayer.h"
#include "app/Boot.h"
#include "frame/ScreenFlow.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"
#include "result/ResultScene.h"

namespace {
// A fresh game at the stage select, its frames drawn and timed as in play.
struct ShownPhone {
    std::string data;
    std::unique_ptr<HeadlessHost> host;
    ShownPhone(int w, int h) {
        std::string t = "/tmp/brimvale-bench-XXXXXX";
        data = mkdtemp(t.data());
        HostOptions o = PhoneOptions("en-US", data, w, h);
        o.frameStats = true;
        host = std::make_unique<HeadlessHost>(o, BootGame);
        host->StepUntil([&] { return rt().screens.currentScreen() == "SelectStage"; }, 10);
        host->StepSeconds(1);
    }
    ~ShownPhone() {
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    Runtime& rt() { return host->runtime(); }
};

// Frame times from a request on: the slowest, and how long until the first drawn picture.
struct FirstFrames {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    double maxMs = 0, toPictureMs = -1;
    int held = 0;
    // Runs one frame; `counts` says whether the screen in question is up (its frames are counted).
    void Step(HeadlessHost& host, bool counts) {
        const auto before = Clock::now();
        host.Step();
        const auto after = Clock::now();
        if (!counts) return;
        maxMs = std::max(maxMs, std::chrono::duration<double, std::milli>(after - before).count());
        if (toPictureMs >= 0) return;
        if (host.runtime().frameDrawn())
            toPictureMs = std::chrono::duration<double, std::milli>(after - start).count();
        else
            ++held;
    }
};

void Report(benchmark::State& state, double maxMs, double toPictureMs, double held, int runs) {
    state.counters["max_ms"] = maxMs / runs;
    state.counters["to_picture_ms"] = toPictureMs / runs;
    state.counters["held"] = held / runs;
}
} // namespace

// The level select: the request at the stage select, the frame that loads it and its first 30 frames.
static void BM_LevelSelectFirstFrames(benchmark::State& state) {
    double maxMs = 0, toPicture = 0, held = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShownPhone phone(int(state.range(0)), int(state.range(1)));
        state.ResumeTiming();
        FirstFrames frames;
        phone.rt().services.Get<ScreenFlow>().ToLevelSelect({0, 0});
        for (int i = 0; i < 31; ++i)
            frames.Step(*phone.host, i > 0);
        if (phone.rt().screens.currentScreen() != "SelectLevel") {
            state.SkipWithError("the level select did not come");
            break;
        }
        maxMs += frames.maxMs, toPicture += frames.toPictureMs, held += frames.held, ++runs;
        state.PauseTiming();
        phone.host.reset(); // torn down outside the timing
        state.ResumeTiming();
    }
    if (runs) Report(state, maxMs, toPicture, held, runs);
}
BENCHMARK(BM_LevelSelectFirstFrames)
    ->Args({1080, 1920})
    ->Args({1536, 2048})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The result view: the last word of level 1 traced, then the frames up to the view and its first
// 60 (its clip scaling the circles in, the texts coming up).
static void BM_ResultFirstFrames(benchmark::State& state) {
    double maxMs = 0, toPicture = 0, held = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShownPhone phone(int(state.range(0)), int(state.range(1)));
        Runtime& rt = phone.rt();
        rt.services.Get<ScreenFlow>().PlayLevel({0, 0});
        phone.host->StepSeconds(0.5f);
        for (int i = 0; i < 10 && !GameContext::Of(rt).popups.popupStack().empty(); ++i) {
            phone.host->PressBack();
            phone.host->StepSeconds(0.2f);
        }
        auto* ctl = rt.FindComponent<InGameController>();
        auto strokes = ctl && ctl->solvingArea ? SolutionStrokes(*ctl->solvingArea) : std::nullopt;
        if (!strokes || strokes->empty()) {
            state.SkipWithError("no level to clear");
            break;
        }
        for (size_t s = 0; s + 1 < strokes->size(); ++s) {
            phone.host->Stroke((*strokes)[s]);
            phone.host->StepSeconds(0.3f);
        }
        phone.host->Stroke(strokes->back());
        state.ResumeTiming();
        FirstFrames frames;
        int shown = 0;
        for (int i = 0; i < 600 && shown < 60; ++i) {
            const bool up = rt.FindComponent<ResultScene>() != nullptr;
            if (!up) frames.start = FirstFrames::Clock::now();
            frames.Step(*phone.host, up);
            shown += up;
        }
        if (shown < 60) {
            state.SkipWithError("the result view did not come");
            break;
        }
        maxMs += frames.maxMs, toPicture += frames.toPictureMs, held += frames.held, ++runs;
        state.PauseTiming();
        phone.host.reset();
        state.ResumeTiming();
    }
    if (runs) Report(state, maxMs, toPicture, held, runs);
}
BENCHMARK(BM_ResultFirstFrames)
    ->Args({1080, 1920})
    ->Args({1536, 2048})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
