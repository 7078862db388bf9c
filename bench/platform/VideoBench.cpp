// Main-thread cost of a playing promoted video per game frame (60 a second, software renderer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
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
    players.maxSide = 1 << 30; // what a video of each size would cost (the game refuses those above its cap)
    auto p = players.Make();
    p->SetLooping(true);
    p->Prepare(VideoOf(int(state.range(0))));
    while (!p->prepared() && !p->failed()) {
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
BENCHMARK(BM_VideoFrameMainThread)
    ->Arg(180)
    ->Arg(405)
    ->Arg(720)
    ->Arg(1080)
    ->Arg(2160)
    ->Unit(benchmark::kMicrosecond);

// The same frame with the picture drawn where the full-screen video shows it (720 x 405 of a 1080 x
// 1920 screen): a video far larger than its box costs its upload and its scaling every frame.
static void BM_VideoFrameShown(benchmark::State& state) {
    Runtime rt;
    PixmanRenderer pixman(1080, 1920, 1);
    Renderer& renderer = pixman;
    FfmpegVideoPlayers players(renderer, rt.work);
    players.maxSide = 1 << 30; // what a video of each size would cost (the game refuses those above its cap)
    auto p = players.Make();
    p->SetLooping(true);
    p->Prepare(VideoOf(int(state.range(0))));
    while (!p->prepared() && !p->failed()) {
        rt.work.WaitIdle();
        rt.work.Drain();
    }
    p->Play();
    auto cpu = [](clockid_t clock) {
        timespec ts{};
        clock_gettime(clock, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    const double process0 = cpu(CLOCK_PROCESS_CPUTIME_ID), main0 = cpu(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        state.PauseTiming();
        rt.work.WaitIdle();
        rt.work.Drain();
        state.ResumeTiming();
        p->Advance(1 / 60.f);
        if (Texture* t = p->texture()) renderer.DrawTexture(*t, Rect{180, 697, 720, 405}, Color::White());
    }
    // What the workers spent decoding and converting, per game frame: the cores it takes from the game.
    const double workers =
        (cpu(CLOCK_PROCESS_CPUTIME_ID) - process0) - (cpu(CLOCK_THREAD_CPUTIME_ID) - main0);
    state.counters["workerMsPerFrame"] = workers / double(state.iterations());
    if (Texture* t = p->texture()) state.counters["textureHeight"] = t->height;
}
BENCHMARK(BM_VideoFrameShown)->Arg(405)->Arg(1080)->Arg(2160)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
