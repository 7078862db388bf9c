// Write-through cost of the player store against a bare write+fsync+rename of the same bytes, and the
// store's start-up load. Runs on a real folder (BV_BENCH_DIR, else a scratch folder under the build
// folder) so the fsyncs reach a disk. Each benchmark also reports the median and worst single operation.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PosixFileSystem.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
namespace fsys = std::filesystem;

std::string BenchDir(const char* name) {
    const char* base = std::getenv("BV_BENCH_DIR");
    fsys::path dir = fsys::path(base && *base ? base : BV_BENCH_SCRATCH) / name;
    fsys::remove_all(dir);
    fsys::create_directories(dir);
    return dir.string();
}

Settings BenchSettings() {
    return Settings::FromJson({{"storage",
                                {{"secureKeys", {"Key1abcd", "Key2abcd", "Key3abcd", "Key4abcd", "Key5abcd"}},
                                 {"securePrivateKey", "bench-private-key"}}}});
}

PlayerPrefsEnv BenchEnv() {
    PlayerPrefsEnv env;
    env.currentCountry = [] { return CountryType::English; };
    env.catalogue = [](CountryType) {
        std::vector<Category> cats;
        for (int i = 0; i < 16; ++i)
            cats.push_back({"Category" + std::to_string(i), {}});
        return cats;
    };
    return env;
}

class Samples {
public:
    void Add(std::chrono::steady_clock::duration d) {
        us.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    void Report(benchmark::State& state) {
        if (us.empty()) return;
        std::sort(us.begin(), us.end());
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["worst_us"] = us.back();
    }

private:
    std::vector<double> us;
};

void BM_SetCoinWriteThrough(benchmark::State& state) {
    PosixFileSystem fs;
    std::string dir = BenchDir("setcoin");
    PlayerPrefsManager store(fs, dir, BenchSettings(), BenchEnv());
    Samples samples;
    int coin = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = store.SetCoin(++coin);
        samples.Add(std::chrono::steady_clock::now() - t0);
        benchmark::DoNotOptimize(ok);
    }
    samples.Report(state);
    fsys::remove_all(dir);
}
BENCHMARK(BM_SetCoinWriteThrough)->Unit(benchmark::kMicrosecond);

// The same bytes the store writes for the records, through one write, fsync, rename and folder fsync.
void BM_BareWriteFsyncRename(benchmark::State& state) {
    PosixFileSystem fs;
    std::string dir = BenchDir("bare");
    std::string bytes;
    {
        PlayerPrefsManager store(fs, dir, BenchSettings(), BenchEnv());
        fs.ReadWholeFile(dir + "/userInfo.txt", bytes, 1 << 20);
    }
    Samples samples;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int h = -1;
        fs.CreateNew(dir + "/bare.tmp", h);
        fs.Write(h, bytes);
        fs.Fsync(h);
        fs.Close(h);
        fs.Rename(dir + "/bare.tmp", dir + "/bare.txt");
        fs.FsyncDir(dir);
        samples.Add(std::chrono::steady_clock::now() - t0);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    samples.Report(state);
    fsys::remove_all(dir);
}
BENCHMARK(BM_BareWriteFsyncRename)->Unit(benchmark::kMicrosecond);

// A normal start on a folder holding five records and a collection of a few hundred words.
void BM_StoreStartupLoad(benchmark::State& state) {
    PosixFileSystem fs;
    std::string dir = BenchDir("startup");
    {
        auto env = BenchEnv();
        PlayerPrefsManager store(fs, dir, BenchSettings(), env);
        CollectionDic coll = store.GetCollectingDic();
        for (auto& [ct, list] : coll)
            for (size_t i = 0; i < list.size(); ++i)
                for (int w = 0; w < 5; ++w)
                    list[i].elementList.push_back("WORD" + std::to_string(i * 10 + w));
        store.SaveColletingDic(coll);
        store.SetTutorialStep(3, false);
    }
    Samples samples;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        PlayerPrefsManager store(fs, dir, BenchSettings(), BenchEnv());
        benchmark::DoNotOptimize(store.GetCoin());
        samples.Add(std::chrono::steady_clock::now() - t0);
    }
    samples.Report(state);
    fsys::remove_all(dir);
}
BENCHMARK(BM_StoreStartupLoad)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
