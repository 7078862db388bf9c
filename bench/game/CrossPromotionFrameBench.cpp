// Frames of the stage selection while the catalogue of our other games is being fetched.
#include <benchmark/benchmark.h>

#include "LoopbackHttps.h"
#include "Scenario.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/storage/Settings.h"

// One frame (update + render) of the stage selection: with the catalogue's first request answered
// at once with a failure (0), or held open by a server that takes the connection and never says a
// word (1). The two should cost the same: the request waits on a worker, not in the frame.
static void BM_FrameWhileCatalogueStalls(benchmark::State& state) {
    const bool stall = state.range(0) != 0;
    loopback::Stall server;
    std::string dir = "/tmp/brimvale-bench-XXXXXX";
    mkdtemp(dir.data());
    std::unique_ptr<CurlHttpClient> http;
    Settings settings;
    {
        HeadlessHost host(PhoneOptions("en-US", dir), [&](Runtime& rt) {
            BootGame(rt);
            if (!stall) return; // the headless host's web answers nothing: every request fails at once
            http = std::make_unique<CurlHttpClient>(rt.work);
            nlohmann::json root = rt.services.Get<Settings>().Root();
            for (const char* region : {"default", "ap-northeast-1", "ap-northeast-2", "ap-southeast-1"})
                root["endpoints"]["crossPromotion"][region] =
                    "https://localhost:" + std::to_string(server.port) + "/";
            settings = Settings::FromJson(root);
            rt.services.Provide<HttpClient>(*http);
            rt.services.Provide<Settings>(settings);
        });
        host.StepUntil([&] { return host.runtime().screens.currentScreen() == "SelectStage"; }, 5);
        host.StepSeconds(1.f);
        host.Render();
        for (auto _ : state) {
            host.Step(1);
            host.Render();
        }
        state.counters["requestsRunning"] = double(host.runtime().work.RunningCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWhileCatalogueStalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
