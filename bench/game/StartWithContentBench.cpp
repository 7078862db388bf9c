// The start of the game (host made, boot, up to the stage select) with the shipped content and with
// 50,000 English levels: the start should not grow with the levels the content holds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Scenario.h"
#include "TallStageContent.h"
#include "app/Boot.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"

namespace {
// 0: the shipped content; otherwise that many levels spread over the twelve English stages.
void BM_StartToStageSelect(benchmark::State& state) {
    const int levels = int(state.range(0));
    std::optional<TallStageContent> tall;
    if (levels > 0) {
        std::map<int, int> perStage;
        for (int s = 0; s < 12; ++s)
            perStage[s] = levels / 12 + (s < levels % 12 ? 1 : 0);
        tall.emplace(perStage);
    }
    const std::string content = tall ? tall->root.string() : std::string(BV_SOURCE_DIR "/content");
    for (auto _ : state) {
        state.PauseTiming();
        std::string t = "/tmp/brimvale-bench-XXXXXX";
        const std::string data = mkdtemp(t.data());
        state.ResumeTiming();
        auto host =
            std::make_unique<HeadlessHost>(PhoneOptions("en-US", data, 1080, 1920, content), BootGame);
        host->StepUntil([&] { return host->runtime().screens.currentScreen() == "SelectStage"; }, 10);
        if (host->runtime().screens.currentScreen() != "SelectStage") {
            state.SkipWithError("the stage select did not come");
            break;
        }
        state.PauseTiming();
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_StartToStageSelect)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond);
