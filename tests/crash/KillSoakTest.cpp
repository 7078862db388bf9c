// A child process saves coin counts in a loop on a real folder and reports each acknowledged one; the
// parent kills it at random moments, a fixed number of times, and starts the store on what is left.
// Every run draws its own seed and prints it; BRIMVALE_SOAK_SEED=<seed> runs that one again.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "LogCapture.h"
#include "platform/storage/PosixFileSystem.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
Settings SoakSettings() {
    return Settings::FromJson({{"storage",
                                {{"secureKeys", {"Key1abcd", "Key2abcd", "Key3abcd", "Key4abcd", "Key5abcd"}},
                                 {"securePrivateKey", "soak-private-key"}}}});
}

PlayerPrefsEnv SoakEnv() {
    PlayerPrefsEnv env;
    env.currentCountry = [] { return CountryType::English; };
    env.catalogue = [](CountryType) { return std::vector<Category>{{"Animals", {"CAT"}}}; };
    return env;
}

// The child: start the store, then save coin counts from `first` on, reporting each after it returned.
[[noreturn]] void SaveForever(const std::string& dir, int first, int reportFd) {
    PosixFileSystem fs;
    PlayerPrefsManager store(fs, dir, SoakSettings(), SoakEnv());
    for (int coin = first;; ++coin) {
        if (!store.SetCoin(coin)) _exit(3);
        if (coin % 3 == 0) store.SetTutorialStep(coin, false);
        if (write(reportFd, &coin, sizeof coin) != sizeof coin) _exit(4);
    }
}

// The seed of this run: BRIMVALE_SOAK_SEED when set, else a fresh one.
uint32_t SoakSeed() {
    if (const char* s = std::getenv("BRIMVALE_SOAK_SEED"); s && *s) {
        char* end = nullptr;
        unsigned long seed = std::strtoul(s, &end, 10);
        if (*end == '\0' && seed <= UINT32_MAX) return static_cast<uint32_t>(seed);
        ADD_FAILURE() << "BRIMVALE_SOAK_SEED is not a seed: " << s;
    }
    return std::random_device{}();
}

constexpr int kRounds = 300;
} // namespace

TEST(KillSoakTest, KilledMidSaveTheStoreHoldsTheLastAcknowledgedCoinCount) {
    namespace fsys = std::filesystem;
    std::string dir = (fsys::temp_directory_path() / ("bv-soak-" + std::to_string(::getpid()))).string();
    fsys::remove_all(dir);
    // The seed fixes the pauses; where in a save each kill lands still depends on the machine's timing.
    const uint32_t seed = SoakSeed();
    std::printf("kill soak: seed %u (BRIMVALE_SOAK_SEED=%u replays it)\n", seed, seed);
    std::fflush(stdout);
    SCOPED_TRACE("BRIMVALE_SOAK_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 6000); // microseconds
    int acked = 0, kills = 0, inFlightSeen = 0;
    PosixFileSystem fs;
    {
        // The first start is done before the soak, so every later start must take the normal load.
        PlayerPrefsManager first(fs, dir, SoakSettings(), SoakEnv());
        ASSERT_TRUE(first.SetCoin(0));
    }
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(dir, acked + 1, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
        int value;
        while (read(fds[0], &value, sizeof value) == sizeof value)
            acked = value;
        close(fds[0]);
        ++kills;

        LogCapture log;
        PlayerPrefsManager store(fs, dir, SoakSettings(), SoakEnv());
        int coin = store.GetCoin();
        ASSERT_TRUE(coin == acked || coin == acked + 1)
            << "round " << round << ": coin " << coin << ", last acknowledged " << acked;
        ASSERT_FALSE(log.Contains("MIGRATE")) << "round " << round;
        if (coin == acked + 1) ++inFlightSeen;
        acked = coin;
    }
    std::printf("kill soak: %d kills, last coin %d, %d times the save in flight had landed\n", kills, acked,
                inFlightSeen);
    EXPECT_EQ(kills, kRounds);
    fsys::remove_all(dir);
}
