// Text lookup with its font choice, and rendering a CJK text first and from the cache.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Boot.h"
#include "frame/GameUtil.h"
#include "platform/core/Object.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Text.h"

namespace {
// Boots the whole game headless on a temporary data folder, so both benchmarks run against a
// runtime set up by BootGame. One times a key lookup that is also handed a Text component; the
// other times rendering one Japanese line with the renderer's cache emptied or kept. The boot
// stays outside both timed loops.
struct Game {
    std::string dir = "/tmp/brimvale-bench-XXXXXX";
    std::unique_ptr<HeadlessHost> host;
    explicit Game(const char* lang) {
        mkdtemp(dir.data());
        HostOptions o;
        o.headless = true;
        o.lang = lang;
        o.dataDir = dir;
        o.contentDir = BV_SOURCE_DIR "/content";
        host = std::make_unique<HeadlessHost>(o, BootGame);
        host->Step(2);
    }
    ~Game() {
        // The host must end before its data folder is deleted, hence the explicit reset ahead of
        // remove_all.
        host.reset();
        std::filesystem::remove_all(dir);
    }
};
} // namespace

static void BM_GetTextValueWithFont(benchmark::State& state) {
    Game g(state.range(0) == 0 ? "ko-KR" : "ar-EG");
    Text* t = Object::Create("t")->AddComponent<Text>();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameUtil::GetTextValue("hint", t));
}
BENCHMARK(BM_GetTextValueWithFont)->Arg(0)->Arg(1)->ArgNames({"arabic"});

static void BM_CjkTextRender(benchmark::State& state) {
    Game g("ja-JP");
    TextRenderer& tr = *g.host->runtime().text;
    TextStyle st;
    st.font = "japanFont";
    st.pixelSize = 45;
    st.boxWidth = 1000;
    const std::string text = "ブロックをなぞって言葉をつくろう八方向どこでもいいよ"; // 20+ characters
    bool cached = state.range(0) == 1;
    // Untimed first render: with cached = 1, even the first timed pass repeats a text already
    // drawn.
    tr.Render(text, st);
    for (auto _ : state) {
        // Clear falls inside the timing, so the uncached figure includes emptying the cache.
        if (!cached) tr.Clear();
        benchmark::DoNotOptimize(tr.Render(text, st).texture);
    }
}
BENCHMARK(BM_CjkTextRender)->Arg(0)->Arg(1)->ArgNames({"cached"})->Unit(benchmark::kMicrosecond);
