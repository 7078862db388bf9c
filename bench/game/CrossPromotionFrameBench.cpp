// Frames of the stage selection while the catalogue of our other games is being fetched.
#include <benchmark/benchmark.h>

#include "CrossCatalogue.h"
#include "LoopbackHttps.h"
#include "Scenario.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Boot.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "gameui/GameContext.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/FfmpegVideoPlayer.h"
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

// Frames (update + render, the workers running beside them as in the game) of the stage selection
// with the promoted full-screen video playing: a 1920 x 1080 video and a 3840 x 2160 one, with the
// players' size cap (1) or without it (0, what the game did before the cap). Counters: the median
// and the 95th percentile of the frames, in milliseconds, and whether the video shows.
static void BM_StageSelectFrameWithVideo(benchmark::State& state) {
    const int height = int(state.range(0));
    const bool capped = state.range(1) != 0;
    TempDir dir;
    loopback::Nginx nginx{dir.path + "/srv"};
    const std::string us = "/default/new-kvcrosspromotion-us/";
    nginx.Put(us + "app_list/Brimvale/promote_list.txt", "-video\nSky Letters");
    catalogue::App app;
    const std::string mp4 = dir.path + "/v.mp4";
    catalogue::EncodeMp4(
        mp4, "testsrc2=size=" + std::to_string(height * 16 / 9) + "x" + std::to_string(height) + ":rate=30",
        4);
    app.content = catalogue::ReadAll(mp4);
    catalogue::PutApp(nginx, us, "video", "Sky Letters", app, "content.mp4");

    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<FfmpegVideoPlayers> videos;
    Settings settings;
    TempDir data;
    HeadlessHost host(PhoneOptions("en-US", data.path), [&](Runtime& rt) {
        BootGame(rt);
        http = std::make_unique<CurlHttpClient>(rt.work, nginx.caFile);
        videos = std::make_unique<FfmpegVideoPlayers>(*rt.renderer, rt.work);
        if (!capped) videos->maxSide = 1 << 30;
        nlohmann::json root = rt.services.Get<Settings>().Root();
        root["endpoints"]["crossPromotion"] =
            catalogue::EndpointsAt(nginx).Root()["endpoints"]["crossPromotion"];
        settings = Settings::FromJson(root);
        rt.services.Provide<HttpClient>(*http);
        rt.services.Provide<VideoPlayers>(*videos);
        rt.services.Provide<Settings>(settings);
    });
    Runtime& rt = host.runtime();
    // The catalogue in and the video shown first, the workers let finish each frame; then frames as
    // the game runs them.
    host.WaitForWorkEachFrame(true);
    auto* m = &GameContext::Of(rt).Get<NewCrossPromotion::NewCrossPromotionManager>();
    host.StepUntil([&] { return m->IsDownDone(); }, 60);
    host.StepUntil(
        [&] {
            auto* v = rt.FindComponent<NewCrossPromotion::CrossVideo>();
            return v && v->IsActive();
        },
        capped && height > FfmpegVideoPlayers::kMaxSide ? 2 : 30);
    auto* v = rt.FindComponent<NewCrossPromotion::CrossVideo>();
    state.counters["shown"] = v && v->IsActive() ? 1 : 0;
    host.WaitForWorkEachFrame(false);
    std::vector<double> ms;
    // Paced at 60 a second, as the window is: the decoding workers have the time they have in the game.
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        host.Step(1);
        host.Render();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50ms"] = ms[ms.size() / 2];
    state.counters["p95ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}
BENCHMARK(BM_StageSelectFrameWithVideo)
    ->Args({1080, 1})
    ->Args({2160, 0})
    ->Args({2160, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
