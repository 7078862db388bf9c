#include "platform/text/ArabicShaper.h"
#include "platform/text/CultureCase.h"
#include "platform/text/Localization.h"

#include <benchmark/benchmark.h>
#include <string>

// How long the screens' text lookups take with the shipped tables: a screen fills dozens of texts when
// it starts, and the Arabic and upper-cased ones pay for shaping or case mapping on top.
namespace {

const Localization& Shipped() {
    static const Localization loc =
        Localization::LoadFolder(std::string(BV_SOURCE_DIR) + "/content/localization");
    return loc;
}

void BM_GetText(benchmark::State& state) {
    Localization loc = Shipped();
    loc.SetLanguage("fr");
    for (auto _ : state)
        benchmark::DoNotOptimize(loc.Get("useHintDesc"));
}
BENCHMARK(BM_GetText);

void BM_GetTextFallback(benchmark::State& state) {
    // A key unknown to the table after its first (logged) miss.
    Localization loc = Shipped();
    loc.SetLanguage("ko");
    for (auto _ : state)
        benchmark::DoNotOptimize(loc.Get("notAKey"));
}
BENCHMARK(BM_GetTextFallback);

void BM_SetLanguage(benchmark::State& state) {
    Localization loc = Shipped();
    for (auto _ : state) {
        loc.SetLanguage("zh-TW");
        loc.SetLanguage("en");
    }
}
BENCHMARK(BM_SetLanguage);

void BM_ShapeArabicPlain(benchmark::State& state) {
    Localization loc = Shipped();
    loc.SetLanguage("af");
    const std::string& text = loc.Get("tutorial1");
    for (auto _ : state)
        benchmark::DoNotOptimize(ArabicShaper::Shape(text, ArabicShaper::Mode::Plain));
}
BENCHMARK(BM_ShapeArabicPlain);

void BM_UpperTurkishLevel(benchmark::State& state) {
    Localization loc = Shipped();
    loc.SetLanguage("tr");
    const std::string& text = loc.Get("levelButton");
    for (auto _ : state)
        benchmark::DoNotOptimize(CultureCase::ToUpperUtf8(text, "tr-TR"));
}
BENCHMARK(BM_UpperTurkishLevel);

void BM_LoadTables(benchmark::State& state) {
    const std::string folder = std::string(BV_SOURCE_DIR) + "/content/localization";
    for (auto _ : state)
        benchmark::DoNotOptimize(Localization::LoadFolder(folder));
}
BENCHMARK(BM_LoadTables);

} // namespace

BENCHMARK_MAIN();
