// The whole game from a first start, played by itself through the real gestures until the content
// has no level left: one content language per run (the test's argument selects it), with the record
// all clear and the coins every clear paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "app/AutoPlayer.h"
#include "app/Boot.h"
#include "collection/CollectReward.h"
#include "frame/CountryManager.h"
#include "frame/GlobalValue.h"
#include "gameui/GameContext.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
class WholeGame : public testing::TestWithParam<const char*> {};

TEST_P(WholeGame, EveryShippedLevelPlaysThroughFromAFirstStart) {
    TempDir dir;
    HeadlessHost host(PhoneOptions(GetParam(), dir.path), [](Runtime& rt) {
        BootGame(rt);
        StartAutoplay(rt, 1000000, false); // more than any language has: it stops when none is left
    });
    Runtime& rt = host.runtime();
    const int startCoins = RunUntilQuit(host, 36000);
    ASSERT_TRUE(rt.quitRequested);
    EXPECT_EQ(rt.exitCode, 0);
    host.StepSeconds(2.f); // the last clear's coins land

    GameContext& game = GameContext::Of(rt);
    const CountryType ct = game.country.currCountryType();
    const int stages = game.stageMaps.GetStageCnt(ct);
    int levels = 0;
    for (int s = 0; s < stages; ++s)
        levels += game.stageMaps.GetStageLevelCount(s);
    ASSERT_GT(stages, 0);
    EXPECT_EQ(game.store.GetLastStageLevel(), (StageLevel{stages, 0})) << "every stage is cleared";
    const auto paid = game.store.Save().Load<std::vector<std::string>>(CollectReward::PaidId(game));
    const int categories = paid ? int(paid->size()) : 0;
    // A stage's last level pays the stage's clear instead of a level's.
    EXPECT_EQ(game.store.GetCoin(), startCoins + GlobalValue::levelClearCost * (levels - stages) +
                                        GlobalValue::stageClearCost * stages +
                                        GlobalValue::collectingCost * categories);
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGame, testing::Values("en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(name.find('-'), 1);
                             return name;
                         });
} // namespace
