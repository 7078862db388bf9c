// Start-up and frame cost of the game on the headless host (software renderer).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/Boot.h"
#include "platform/core/Object.h"
#include "platform/headless/HeadlessHost.h"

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

// Process start to the first rendered frame: the game binary runs one frame and exits.
static void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    std::string dir = "/tmp/brimvale-bench-XXXXXX";
    mkdtemp(dir.data());
    std::string content = BV_SOURCE_DIR "/content";
    for (auto _ : state) {
        const char* argv[] = {BV_GAME_BINARY, "--headless",    "--screen", "1080x1920",  "--lang",
                              "fr-FR",        "--run-seconds", "0",        "--data-dir", dir.c_str(),
                              "--content",    content.c_str(), nullptr};
        pid_t pid;
        if (posix_spawn(&pid, BV_GAME_BINARY, nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
            0) {
            state.SkipWithError("could not start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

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

BENCHMARK_MAIN();
