// The game plays itself through the real gestures: the first levels of stage 0 in every content
// language, with the stored progress and coins checked after each clear, and a first start on past
// what comes up over the screens on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scenario.h"
#include "app/AutoPlayer.h"
#include "app/Boot.h"
#include "collection/CollectReward.h"
#include "frame/GlobalValue.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"

TEST(Autoplay, PlaysTheFirstLevelsOfStageZeroInEveryLanguage) {
    const int levels = 4;
    for (const char* lang : {"en-US", "ko-KR", "ja-JP", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(lang);
        TempDir dir;
        HeadlessHost host(PhoneOptions(lang, dir.path), [](Runtime& rt) {
            BootGame(rt);
            StartAutoplay(rt, levels, false);
        });
        Runtime& rt = host.runtime();
        int startCoins = -1, seen = 0;
        while (!rt.quitRequested && rt.time.time < 400) {
            host.Step();
            PlayerPrefsManager* store = &rt.services.Get<PlayerPrefsManager>();
            if (startCoins < 0 && rt.screens.currentScreen() == "SelectStage") startCoins = store->GetCoin();
            // Each clear moves the challenging level on and pays three coins once they land.
            const int at = store->GetLastStageLevel().levelIdx;
            if (at > seen) {
                EXPECT_EQ(at, seen + 1) << "one level at a time";
                seen = at;
                host.StepSeconds(1.6f);
                EXPECT_EQ(store->GetCoin(), startCoins + 3 * seen) << "after level " << seen;
            }
        }
        EXPECT_TRUE(rt.quitRequested);
        EXPECT_EQ(rt.exitCode, 0);
        EXPECT_EQ(seen, levels);
        EXPECT_EQ(rt.services.Get<PlayerPrefsManager>().GetLastStageLevel(), (StageLevel{0, levels}));
    }
}

// From a first start through the review question after level (0, 30), the stage clears and the
// category popup that ELEPHANT brings up at (2, 18) in English: the run ends by itself with status 0,
// the record one level past the last played and the coins those clears pay.
TEST(Autoplay, GetsPastTheReviewQuestionStageClearsAndCategoryPopups) {
    struct Case {
        const char* lang;
        const char* category; // completed on the way, its reward paid
    };
    for (const Case& c : {Case{"en-US", "Animals"}, Case{"ko-KR", nullptr}}) {
        SCOPED_TRACE(c.lang);
        TempDir dir;
        // Through stage 2 level 18: the seventy levels of stages 0 and 1, then nineteen.
        const int levels = 70 + 19;
        HeadlessHost host(PhoneOptions(c.lang, dir.path), [](Runtime& rt) {
            BootGame(rt);
            StartAutoplay(rt, levels, false);
        });
        Runtime& rt = host.runtime();
        const int startCoins = RunUntilQuit(host, 120.f * float(levels));
        EXPECT_TRUE(rt.quitRequested);
        EXPECT_EQ(rt.exitCode, 0);
        host.StepSeconds(2.f); // the last clear's coins land
        GameContext& game = GameContext::Of(rt);
        const auto paid = game.store.Save().Load<std::vector<std::string>>(CollectReward::PaidId(game));
        const size_t categories = paid ? paid->size() : 0;
        if (c.category) {
            ASSERT_TRUE(paid);
            EXPECT_NE(std::find(paid->begin(), paid->end(), c.category), paid->end());
        }
        EXPECT_EQ(game.stageMaps.GetStageLevelCount(0) + game.stageMaps.GetStageLevelCount(1), 70);
        EXPECT_EQ(game.store.GetLastStageLevel(), (StageLevel{2, 19}));
        EXPECT_EQ(game.store.GetCoin(), startCoins + GlobalValue::levelClearCost * (levels - 2) +
                                            GlobalValue::stageClearCost * 2 +
                                            GlobalValue::collectingCost * int(categories));
    }
}

// Korean (9, 23): the popup of the category an earlier word completed comes up two seconds on, in
// the middle of the last word, 오리, and takes the finger; once it is closed the word is traced again.
TEST(Autoplay, TracesAgainTheWordACategoryPopupSwallowed) {
    TempDir dir;
    HeadlessHost host(PhoneOptions("ko-KR", dir.path), [](Runtime& rt) {
        BootGame(rt);
        StartAutoplay(rt, 10000, false);
    });
    Runtime& rt = host.runtime();
    const StageLevel past{9, 24};
    PlayerPrefsManager* store = nullptr;
    while (!rt.quitRequested && rt.time.time < 20000) {
        host.Step();
        store = &rt.services.Get<PlayerPrefsManager>();
        if (store->GetLastStageLevel() >= past) break;
    }
    EXPECT_FALSE(rt.quitRequested) << "exit code " << rt.exitCode;
    EXPECT_GE(store->GetLastStageLevel(), past);
}

// On a desktop the back key that reaches the stage selection asks before quitting: the autoplayer
// closes the question with the key, as any popup, and plays on; a run ends with status 0.
TEST(Autoplay, GetsPastTheDesktopQuitQuestion) {
    TempDir dir;
    HostOptions o = PhoneOptions("en-US", dir.path);
    o.platform = "desktop";
    const int levels = 2;
    HeadlessHost host(o, [](Runtime& rt) {
        BootGame(rt);
        StartAutoplay(rt, levels, false);
    });
    Runtime& rt = host.runtime();
    ASSERT_TRUE(host.StepUntil([&] { return rt.screens.currentScreen() == "SelectStage"; }, 20));
    host.PressBack(); // one press too many, as a player's
    host.Step();
    EXPECT_EQ(GameContext::Of(rt).popups.popupStack(), std::vector<PopupType>{PopupType::AskQuitPopup});
    RunUntilQuit(host, 120.f * float(levels));
    EXPECT_TRUE(rt.quitRequested);
    EXPECT_EQ(rt.exitCode, 0);
    EXPECT_EQ(rt.services.Get<PlayerPrefsManager>().GetLastStageLevel(), (StageLevel{0, levels}));
}

// Every clear of the running game is a line of the play log: three autoplayed levels, three lines on
// disk, each with its level, its answers and the time it took; a later start reads them back.
TEST(Autoplay, EachClearedLevelIsALineOfThePlayLog) {
    TempDir dir;
    const int levels = 3;
    {
        HeadlessHost host(PhoneOptions("en-US", dir.path), [](Runtime& rt) {
            BootGame(rt);
            StartAutoplay(rt, levels, false);
        });
        Runtime& rt = host.runtime();
        RunUntilQuit(host, 120.f * float(levels));
        EXPECT_TRUE(rt.quitRequested);
        const auto& entries = rt.services.Get<PlayerPrefsManager>().Plays().Entries();
        ASSERT_EQ(entries.size(), size_t(levels));
        StageMapManager& maps = GameContext::Of(rt).stageMaps;
        for (int i = 0; i < levels; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(entries[i].kind, PlayLogEntry::Kind::Level);
            EXPECT_EQ(entries[i].language, CountryType::English);
            EXPECT_EQ(entries[i].stage, 0);
            EXPECT_EQ(entries[i].level, i);
            EXPECT_EQ(entries[i].words, int(maps.GetAnswer(0, i).size()));
            EXPECT_GT(entries[i].seconds, 0) << "tracing the answers takes time";
        }
    }
    std::ifstream file(dir.path + "/playLog.txt");
    std::string line;
    int lines = 0;
    while (std::getline(file, line))
        ++lines;
    EXPECT_EQ(lines, levels);
}
