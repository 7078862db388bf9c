// The player store across every crash point of a scripted play session, and under injected I/O errors.
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace {
using Model = MemoryFileSystem::Model;

// What a restarted store shows of the script's effects.
struct Seen {
    int coin = 0;
    StageLevel level{};
    std::vector<int32_t> hints;
    int tutorial = 0;
    bool sound = true;
    size_t words = 0;
    int adCount = 0;
    size_t dailyDays = 0;
    // Compares all members, so a field added here joins the crash check without further code.
    bool operator==(const Seen&) const = default;
};

// Reads through the store's getters, so it shows what the game would see after a restart. Words
// are summed over the categories of the current language, and daily days are counted for English.
Seen Look(PlayerPrefsManager& s) {
    Seen v;
    v.coin = s.GetCoin();
    v.level = s.GetLastStageLevel();
    v.hints = s.GetHint();
    v.tutorial = s.GetTutorialStep();
    v.sound = s.GetSoundSetting();
    for (const auto& c : s.GetCollecting())
        v.words += c.elementList.size();
    v.adCount = s.GetAdVideoInfo().todayAdCount;
    v.dailyDays = s.Daily().Of(CountryType::English).days.size();
    return v;
}

// The two halves belong together: run makes the call on the store, and expect makes the same
// change to a Seen. A step whose halves disagree fails at its crash points.
struct Step {
    std::function<void(PlayerPrefsManager&)> run;
    std::function<void(Seen&)> expect;
};

const std::vector<Step>& Script() {
    // The order matters, as each expected state builds on the one before. Coins change three times
    // with other saves in between, so an old file coming back shows.
    static const std::vector<Step> steps = {
        {[](auto& s) { s.SetCoin(1001); }, [](Seen& v) { v.coin = 1001; }},
        {[](auto& s) { s.SetTutorialStep(2, false); }, [](Seen& v) { v.tutorial = 2; }},
        {[](auto& s) { s.SetHint(4, 2, 1); },
         [](Seen& v) {
             // Four hint slots with slot 2 set to 1, the rest at zero.
             v.hints = {0, 0, 1, 0};
         }},
        {[](auto& s) { s.SetCollecting("CAT"); }, [](Seen& v) { v.words = 1; }},
        {[](auto& s) { s.SetCoin(1002); }, [](Seen& v) { v.coin = 1002; }},
        {[](auto& s) { s.SetSoundSetting(false, false); }, [](Seen& v) { v.sound = false; }},
        {[](auto& s) { s.SetLastStageLevel(3, 4); },
         [](Seen& v) {
             v.level = {3, 4};
         }},
        {[](auto& s) {
             auto& ad = s.GetAdVideoInfo();
             ad.todayAdCount = 5;
             s.SetAdVideoInfo(ad);
         },
         [](Seen& v) { v.adCount = 5; }},
        {[](auto& s) { s.ClearHint(); }, [](Seen& v) { v.hints = {}; }},
        {[](auto& s) {
             s.Daily().AddSolve(CountryType::English, DailySolve{"2025-06-01", 75, 1});
         },
         [](Seen& v) { v.dailyDays = 1; }},
        {[](auto& s) {
             // A second date, so the number of days grows from 1 to 2. A repeat of the first would
             // not show whether this solve was kept.
             s.Daily().AddSolve(CountryType::English, DailySolve{"2025-06-02", 64, 0});
         },
         [](Seen& v) { v.dailyDays = 2; }},
        {[](auto& s) { s.SetCoin(1003); }, [](Seen& v) { v.coin = 1003; }},
    };
    return steps;
}

// A store that has run once, with every file and preference on disk and a first coin count set.
void Prepare(MemoryFileSystem& fs, TestGame& game) {
    // The store ends with this function, so the next StartStore on the same disk is a restart that
    // finds saved files.
    auto store = StartStore(fs, game);
    store->SetCoin(1000);
    store->SetTutorialStep(1, false);
}

// The fields not set here rely on the defaults of Seen being what a prepared store reports.
Seen Baseline() {
    Seen v;
    v.coin = 1000;
    v.tutorial = 1;
    return v;
}
} // namespace

TEST(StoreCrashTest, EveryCrashPointLeavesTheLastAcknowledgedOrInFlightState) {
    LogCapture log;
    MemoryFileSystem fs;
    TestGame game;
    // Done before recording, so even the disk with no recorded operation holds a complete save.
    Prepare(fs, game);
    fs.StartRecording();
    {
        auto store = StartStore(fs, game);
        for (size_t i = 0; i < Script().size(); ++i) {
            // Steps count from 1, which leaves index 0 of the expected states for the baseline.
            fs.SetStep(static_cast<int>(i) + 1);
            Script()[i].run(*store);
        }
    }
    // after[i] is the state once i steps are done. With 12 steps it has 13 entries, each a copy of
    // the last with one more change.
    std::vector<Seen> after = {Baseline()};
    for (const auto& step : Script()) {
        Seen v = after.back();
        step.expect(v);
        after.push_back(v);
    }
    const auto& ops = fs.Log();
    // Guards against a script that hardly writes, for which the loops below would pass without
    // testing much.
    ASSERT_GT(ops.size(), 50u);

    std::printf("| %-13s | %8s | %8s | %8s |\n", "model", "prefixes", "starts", "failures");
    for (auto [model, name] :
         {std::pair{Model::ProcessCrash, "process crash"}, std::pair{Model::PowerLoss, "power loss"},
          std::pair{Model::Hostile, "hostile"}}) {
        size_t starts = 0, failures = 0;
        for (size_t k = 0; k <= ops.size(); ++k) {
            // The first operation that is missing tells which step was cut. In step 5, the store
            // may show coin 1001 or 1002, but the word from step 4 must be there. Past the end the
            // number is 13, beyond the list, so only the final state passes.
            int inFlight = k < ops.size() ? ops[k].step : static_cast<int>(Script().size()) + 1;
            int acked = inFlight - 1;
            int variants = model == Model::Hostile ? fs.HostileVariants(k) : 1;
            for (int var = 0; var < variants; ++var) {
                MemoryFileSystem disk = fs.Rebuild(k, model, var);
                // The log is shared by all starts, so older messages must go before this start is
                // judged.
                log.Clear();
                auto store = StartStore(disk, game);
                Seen seen = Look(*store);
                ++starts;
                // The right values are not enough: a start that migrated again, failed to load a
                // file or fell back to a default counts as a failure even if the state matches.
                bool ok = (seen == after[acked] ||
                           (inFlight < static_cast<int>(after.size()) && seen == after[inFlight])) &&
                          !log.Contains("MIGRATE") && !log.Contains("LOAD FAIL") &&
                          !log.Contains("using the default");
                if (!ok) {
                    ++failures;
                    ADD_FAILURE() << name << ": prefix " << k << " variant " << var << " coin " << seen.coin
                                  << " (acked step " << acked << ")";
                }
            }
        }
        std::printf("| %-13s | %8zu | %8zu | %8zu |\n", name, ops.size() + 1, starts, failures);
        EXPECT_EQ(failures, 0u) << name;
    }
}

// With every unset only the chosen operation fails. With it set the disk goes on failing, so the
// save after it fails too.
struct StoreFault {
    int err;
    bool every;
};

class StoreIoErrorTest : public ::testing::TestWithParam<StoreFault> {};

TEST_P(StoreIoErrorTest, FailedCoinSaveIsLoggedAndThePreviousSaveStillLoads) {
    // A trial save on a disk of its own counts the operations, and the loop below then breaks each
    // of them in turn.
    int opsPerSave;
    {
        MemoryFileSystem fs;
        TestGame game;
        Prepare(fs, game);
        auto store = StartStore(fs, game);
        fs.StartRecording();
        store->SetCoin(1500);
        opsPerSave = static_cast<int>(fs.Log().size());
    }
    ASSERT_GE(opsPerSave, 7);
    for (int n = 0; n < opsPerSave; ++n) {
        LogCapture log;
        MemoryFileSystem fs;
        TestGame game;
        Prepare(fs, game);
        auto store = StartStore(fs, game);
        fs.FailAt(n, GetParam().err, GetParam().every);
        EXPECT_FALSE(store->SetCoin(2000)) << "op " << n;
        EXPECT_TRUE(log.Contains("SAVE FAIL /data/userInfo.txt")) << "op " << n;
        // The game keeps running on its in-memory copy.
        EXPECT_EQ(store->GetCoin(), 2000);
        store->SetHint(2, 0, 1);
        // After a single fault the next save must go through. While the disk keeps failing it must
        // report that again.
        bool next = store->SetCoin(2001);
        EXPECT_EQ(next, !GetParam().every);
        // After a failed fsync, a second one on the same file can succeed on Linux although the
        // data never reached the disk, so a retry would acknowledge a lost save.
        EXPECT_FALSE(fs.FsyncRetried());
        // Ended while the faults still hold, so nothing written on the way out can make up for the
        // failed save.
        store.reset();
        fs.ClearFaults();
        log.Clear();
        auto again = StartStore(fs, game);
        // Under a lasting fault, 2000 is possible when the new file was in place before the
        // failing operation; otherwise the old 1000 is still there. After a single fault the later
        // save of 2001 must be the one found.
        int coin = again->GetCoin();
        if (GetParam().every)
            EXPECT_TRUE(coin == 1000 || coin == 2000) << "op " << n << " coin " << coin;
        else
            EXPECT_EQ(coin, 2001) << "op " << n;
        EXPECT_FALSE(log.Contains("MIGRATE"));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreIoErrorTest,
                         ::testing::Values(StoreFault{ENOSPC, false}, StoreFault{ENOSPC, true},
                                           StoreFault{EIO, false}, StoreFault{EIO, true}),
                         [](const auto& info) {
                             // Gives names such as ENOSPCOnce and EIOAlways, which are distinct
                             // and use only letters, as test names need.
                             return std::string(info.param.err == ENOSPC ? "ENOSPC" : "EIO") +
                                    (info.param.every ? "Always" : "Once");
                         });
