// A child process saves coin counts in a loop on a real folder and reports each acknowledged one; the
// parent kills it at random moments, a fixed number of times, and starts the store on what is left.
// Every run draws its own seed and prints it; BRIMVALE_SOAK_SEED=<seed> runs that one again.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "LogCapture.h"
#include "platform/storage/PosixFileSystem.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/StageMapManager.h"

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

// ---- the whole game, killed during first starts and play ----
// Lanes of the real game binary under --autoplay run side by side, each on a data folder of its own
// that starts fresh or as the legacy 'full' set; every child is killed at a random moment (during
// its start, its migration or its play) and, on a copy of the folder, a start of the store checks
// that nothing earned went missing: progress never goes back, the coins are what the cleared levels
// and the paid categories gave, the found words stay, and the hints paid for stay until their level
// is cleared.
namespace {
namespace fsys = std::filesystem;
const std::string kContent = BV_SOURCE_DIR "/content";

// What a start of the store finds in a folder.
struct Holding {
    StageLevel at;
    int coins = 0;
    std::vector<int32_t> hints;
    std::set<std::string> words, paid, complete;
};

struct Checker {
    StageMapManager maps{kContent, "en-US"};
    CollectingManager catalogue{kContent, "en-US"};
    Settings settings = Settings::Load(kContent + "/settings.json", Settings::UserSettingsPath());
    Checker() {
        maps.ChangeStageMap(CountryType::English);
        catalogue.ChangeCurrCountryCollectList(CountryType::English);
    }
    PlayerPrefsEnv Env() {
        PlayerPrefsEnv env;
        env.currentCountry = [] { return CountryType::English; };
        env.stageCount = [this](CountryType ct) { return maps.GetStageCnt(ct); };
        env.catalogue = [this](CountryType ct) {
            std::vector<Category> out;
            for (const auto& c : catalogue.collectDic[ct])
                out.push_back({c.categoryName, c.words});
            return out;
        };
        return env;
    }
    // Starts the store on a copy of `dir` (the folder itself stays as the kill left it).
    Holding Read(const std::string& dir, const std::string& scratch) {
        fsys::remove_all(scratch);
        fsys::create_directories(scratch);
        for (const auto& e : fsys::directory_iterator(dir))
            if (e.is_regular_file()) fsys::copy_file(e.path(), scratch + "/" + e.path().filename().string());
        PosixFileSystem fs;
        Holding h;
        {
            PlayerPrefsManager store(fs, scratch, settings, Env());
            h.at = store.GetLastStageLevel();
            h.coins = store.GetCoin();
            h.hints = store.GetHint();
            for (const Category& c : store.GetCollecting())
                h.words.insert(c.elementList.begin(), c.elementList.end());
            if (auto paid =
                    store.Save().Load<std::vector<std::string>>("userInfo.txt?tag=EnglishcollectingPaid"))
                h.paid.insert(paid->begin(), paid->end());
            for (const auto& c : catalogue.currCollectList) {
                bool all = !c.words.empty();
                for (const std::string& w : c.words)
                    all = all && h.words.count(w);
                if (all) h.complete.insert(c.categoryName);
            }
        }
        return h;
    }
    // The coins the clears from `from` up to `to` pay, one challenging level after another.
    int ClearRewards(StageLevel from, StageLevel to) {
        int coins = 0;
        for (StageLevel at = from;
             at.stageIdx < to.stageIdx || (at.stageIdx == to.stageIdx && at.levelIdx < to.levelIdx);) {
            const int count = maps.GetStageLevelCount(at.stageIdx);
            if (count <= 0) break;
            const bool last = at.levelIdx + 1 >= count;
            coins += last ? 20 : 3;
            at = last ? StageLevel{at.stageIdx + 1, 0} : StageLevel{at.stageIdx, at.levelIdx + 1};
        }
        return coins;
    }
};

bool Before(StageLevel a, StageLevel b) {
    return a.stageIdx < b.stageIdx || (a.stageIdx == b.stageIdx && a.levelIdx < b.levelIdx);
}

// The faults between two starts, one line each; none when nothing was lost.
std::vector<std::string> Losses(Checker& ck, const Holding& base, const Holding& prev, const Holding& now) {
    std::vector<std::string> out;
    if (Before(now.at, prev.at))
        out.push_back("progress went back from " + prev.at.ToString() + " to " + now.at.ToString());
    for (const std::string& w : prev.words)
        if (!now.words.count(w)) out.push_back("the found word " + w + " is gone");
    int newlyPaid = 0;
    for (const std::string& p : now.paid)
        newlyPaid += base.complete.count(p) ? 0 : 1;
    const int want = base.coins + ck.ClearRewards(base.at, now.at) + 40 * newlyPaid;
    if (now.coins != want)
        out.push_back("coins " + std::to_string(now.coins) + ", the clears up to " + now.at.ToString() +
                      " and " + std::to_string(newlyPaid) + " categories paid " + std::to_string(want));
    if (now.at == base.at && now.hints != base.hints)
        out.push_back("the hints paid for at " + now.at.ToString() + " are gone");
    return out;
}

// The game binary playing `levels` levels on `dir`, its error output in `errFile`.
pid_t StartGame(const std::string& dir, int levels, const std::string& errFile) {
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 1);
        dup2(err, 2);
        const std::string n = std::to_string(levels);
        execl(BV_GAME_BINARY, BV_GAME_BINARY, "--headless", "--autoplay", n.c_str(), "--data-dir",
              dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// What a child wrote to its error output, on one line.
std::string Said(const std::string& errFile) {
    std::ifstream in(errFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// One lane: episodes of kills on fresh and legacy folders; reports "kills <n>" or "loss <text>" lines.
[[noreturn]] void Lane(int lane, uint32_t seed, int kills, const std::string& root, int reportFd) {
    Log::SetEnabled(false);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> startMs(0, 160), playMs(160, 520);
    Checker ck;
    auto report = [&](const std::string& line) {
        std::string l = line + "\n";
        if (write(reportFd, l.data(), l.size()) < 0) _exit(4);
    };
    int done = 0, inStart = 0;
    for (int episode = 0; done < kills; ++episode) {
        const bool legacy = (episode + lane) % 2 == 1;
        const std::string dir = root + "/ep" + std::to_string(episode), scratch = root + "/check";
        const std::string errFile = root + "/stderr.txt";
        fsys::create_directories(dir);
        if (legacy)
            for (const char* f : {"userInfo.bin", "collecting.bin", "adInfo.bin"})
                fsys::copy_file(std::string(BV_FIXTURES_DIR) + "/legacy/full/" + f, dir + "/" + f);
        const Holding base = ck.Read(dir, scratch);
        Holding prev = base;
        for (int k = 0; k < 10 && done < kills; ++k) {
            // The first child of a folder is its first start; later ones start again and play on.
            const bool early = k == 0 || rng() % 4 == 0;
            const int ms = early ? startMs(rng) : playMs(rng);
            pid_t child = StartGame(dir, 2000, errFile);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFSIGNALED(status))
                report("loss the game ended on its own, status " + std::to_string(status) + ": " +
                       Said(errFile));
            ++done;
            inStart += early;
            const Holding now = ck.Read(dir, scratch);
            for (const std::string& loss : Losses(ck, base, prev, now))
                report("loss " + std::string(legacy ? "legacy" : "fresh") + " folder, kill " +
                       std::to_string(k) + " after " + std::to_string(ms) + " ms: " + loss);
            prev = now;
        }
        // A last start that is not killed: a reward the kills left unpaid is paid by now.
        pid_t child = StartGame(dir, 1, errFile);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            report("loss the last start ended with status " + std::to_string(status) + ": " + Said(errFile));
        const Holding last = ck.Read(dir, scratch);
        for (const std::string& loss : Losses(ck, base, prev, last))
            report("loss after the last start: " + loss);
        for (const std::string& c : last.complete)
            if (!last.paid.count(c) && !base.complete.count(c))
                report("loss the category " + c + " was never paid");
        fsys::remove_all(dir);
    }
    report("kills " + std::to_string(done) + " " + std::to_string(inStart));
    _exit(0);
}
} // namespace

TEST(KillSoakTest, KilledDuringFirstStartsAndPlayTheGameLosesNothingEarned) {
    const std::string root =
        (fsys::temp_directory_path() / ("bv-game-soak-" + std::to_string(::getpid()))).string();
    fsys::remove_all(root);
    fsys::create_directories(root + "/config");
    // The players' own settings file stays out of it.
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    const uint32_t seed = SoakSeed();
    std::printf("game kill soak: seed %u (BRIMVALE_SOAK_SEED=%u replays it)\n", seed, seed);
    std::fflush(stdout);
    SCOPED_TRACE("BRIMVALE_SOAK_SEED=" + std::to_string(seed));
    constexpr int kLanes = 8, kKills = 1000;
    std::vector<std::pair<pid_t, int>> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int share = kKills / kLanes + (lane < kKills % kLanes ? 1 : 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Lane(lane, seed + 0x9e3779b9u * uint32_t(lane), share, root + "/lane" + std::to_string(lane),
                 fds[1]);
        }
        close(fds[1]);
        lanes.emplace_back(pid, fds[0]);
    }
    int kills = 0, inStart = 0;
    std::vector<std::string> losses;
    for (auto [pid, fd] : lanes) {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
            text.append(buf, size_t(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a lane ended badly, status " << status;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            int k = 0, s = 0;
            if (std::sscanf(line.c_str(), "kills %d %d", &k, &s) == 2) {
                kills += k;
                inStart += s;
            } else {
                losses.push_back(line);
            }
        }
    }
    std::printf("game kill soak: %d kills (%d aimed at a start), %zu losses\n", kills, inStart,
                losses.size());
    for (const std::string& l : losses)
        ADD_FAILURE() << l;
    EXPECT_EQ(kills, kKills);
    fsys::remove_all(root);
}
