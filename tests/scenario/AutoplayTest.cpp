// The game plays itself through the real gestures: the first levels of stage 0 in every content
// language, with the stored progress and coins checked after each clear.
#include <gtest/gtest.h>

#include "Scenario.h"
#include "app/AutoPlayer.h"
#include "app/Boot.h"
#include "playerdata/records/PlayerPrefsManager.h"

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
