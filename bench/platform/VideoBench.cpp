// Main-thread cost of a playing promoted video per game frame (60 a second, software renderer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "CrossCatalogue.h"
#include "platform/core/Runtime.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/services/FfmpegVideoPlayer.h"

namespace {

// A 30 frames a second test pattern of the size of arg (height; 16:9), made once per size.
std::string VideoOf(int height) {
    static std::string dir = [] {
        std::string t = "/tmp/brimvale-videobench-XXXXXX";
        return std::string(mkdtemp(t.data()));
    }();
    std::string path = dir + "/v" + std::to_string(height) + ".mp4";
    if (!std::filesystem::exists(path))
        catalogue::EncodeMp4(path,
                             "testsrc2=size=" + std::to_string(height * 16 / 9) + "x" +
                                 std::to_string(height) + ":rate=30",
                             4);
    return path;
}

} // namespace

// One frame of the game with the video playing: what the main thread spends in Advance. The
// workers are let finish outside the timing, as they run beside the main thread in the game.
static void BM_VideoFrameMainThread(benchmark::State& state) {
    Runtime rt;
    PixmanRenderer renderer(720, 1280, 1);
    FfmpegVideoPlayers players(renderer, rt.work);
    auto p = players.Make();
    p->SetLooping(true);
    p->Prepare(VideoOf(int(state.range(0))));
    while (!p->prepared()) {
        rt.work.WaitIdle();
        rt.work.Drain();
    }
    p->Play();
    for (auto _ : state) {
        state.PauseTiming();
        rt.work.WaitIdle();
        rt.work.Drain();
        state.ResumeTiming();
        p->Advance(1 / 60.f);
    }
}
BENCHMARK(BM_VideoFrameMainThread)->Arg(180)->Arg(405)->Arg(720)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
