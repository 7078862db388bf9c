// The start of the game (host made, boot, up to the stage select) with the shipped content and with
// 50,000 English levels: the start should not grow with the levels the content holds. The first start
// is on a new data folder each time; a repeated start reuses one data folder that a start untimed
// before the loop has already used with the same content.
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
// The host at the stage select, or null when it did not come; its end is left to the caller, untimed.
std::unique_ptr<HeadlessHost> StartToStageSelect(const std::string& content, const std::string& data) {
    auto host = std::make_unique<HeadlessHost>(PhoneOptions("en-US", data, 1080, 1920, content), BootGame);
    host->StepUntil([&] { return host->runtime().screens.currentScreen() == "SelectStage"; }, 10);
    if (host->runtime().screens.currentScreen() != "SelectStage") host.reset();
    return host;
}

std::string NewDataFolder() {
    std::string t = "/tmp/brimvale-bench-XXXXXX";
    return mkdtemp(t.data());
}

// Argument 0: 0 for the shipped content, otherwise that many levels spread over the twelve English
// stages. Argument 1: 0 for a first start, 1 for a repeated one.
void BM_StartToStageSelect(benchmark::State& state) {
    const int levels = int(state.range(0));
    const bool repeated = state.range(1) != 0;
    std::optional<TallStageContent> tall;
    if (levels > 0) {
        std::map<int, int> perStage;
        for (int s = 0; s < 12; ++s)
            perStage[s] = levels / 12 + (s < levels % 12 ? 1 : 0);
        tall.emplace(perStage);
    }
    const std::string content = tall ? tall->root.string() : std::string(BV_SOURCE_DIR "/content");
    std::string data;
    if (repeated) {
        data = NewDataFolder();
        if (!StartToStageSelect(content, data)) state.SkipWithError("the stage select did not come");
    }
    for (auto _ : state) {
        if (!repeated) {
            state.PauseTiming();
            data = NewDataFolder();
            state.ResumeTiming();
        }
        auto host = StartToStageSelect(content, data);
        if (!host) {
            state.SkipWithError("the stage select did not come");
            break;
        }
        state.PauseTiming();
        host.reset();
        if (!repeated) {
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
        }
        state.ResumeTiming();
    }
    if (repeated) {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
}
} // namespace

BENCHMARK(BM_StartToStageSelect)
    ->ArgNames({"levels", "repeated"})
    ->ArgsProduct({{0, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
