// The pieces between the hosts, the services and the game are really connected: focus reaches the
// store and the reminders, the storage's lines reach the log, the screens' text keys exist in every
// language, and a service nobody installed is a loud error.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Fixture.h"
#include "LogCapture.h"
#include "Scenario.h"
#include "app/Boot.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/services/Texts.h"
#include "platform/text/LocalizationTable.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
const std::string& Screen(HeadlessHost& host) { return host.runtime().screens.currentScreen(); }

// Sits in front of the run's texts and notes every key the game looks up.
struct RecordingTexts : Texts {
    // The recorder owns no texts of its own: it forwards both calls, so the game behaves as
    // without it, and this service must outlive it.
    Texts& real;
    std::set<std::string> keys;
    explicit RecordingTexts(Texts& r) : real(r) {}
    void SetLanguage(const std::string& code) override { real.SetLanguage(code); }
    std::string Get(const std::string& key) override {
        keys.insert(key);
        return real.Get(key);
    }
};
} // namespace

// --date reaches the one clock the game reads: the device's, and the player store's stamps.
TEST(Wiring, TheDateOptionIsTheDayTheWholeGameSees) {
    TempDir data;
    HostOptions o = PhoneOptions("en-US", data.path);
    o.date = CalendarDate{2027, 1, 4};
    HeadlessHost host(o, BootGame);
    host.Step(5);
    EXPECT_EQ(host.runtime().device.clock.Today(), *o.date);
    // ToCivil fills seven values, but only year, month and day are compared, so the time of day
    // can't affect the result.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int64_t sub = 0;
    host.runtime().services.Get<PlayerPrefsManager>().Now().ToCivil(y, mo, d, h, mi, s, sub);
    EXPECT_EQ((CalendarDate{y, mo, d}), *o.date) << "the store's time stamps and video cool-down";
}

// The fake's lists are read twice around a change of focus: empty before leaving, four entries
// while away, empty again after the return.
TEST(Wiring, LeavingSchedulesTheRemindersAndReturningWithdrawsThem) {
    TempDir dir;
    auto host = StartPhone("fr-FR", dir.path);
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3));
    FakeNotifications& n = host->notifications();
    EXPECT_EQ(n.pushServiceId.size(), 36u)
        << "the first splash starts the push service with the settings' id";
    EXPECT_TRUE(n.permissionRequested);
    EXPECT_TRUE(n.scheduled.empty());

    host->SetFocus(false);
    // Fatal on purpose: the loop below indexes four entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(n.scheduled.size(), 4u);
    const std::string push1 = host->runtime().services.Get<Texts>().Get("push1");
    // Delays are in seconds: 172800 is 2 days, 345600 is 4, 691200 is 8 and 1296000 is 15.
    // firstText says whether the body must equal push1 or must differ from it.
    const struct {
        const char* id;
        double after;
        bool firstText;
    } want[] = {{"brimvale-noti-1", 172800, true},
                {"brimvale-noti-2", 345600, false},
                {"brimvale-noti-3", 691200, true},
                {"brimvale-noti-4", 1296000, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(n.scheduled[i].id, want[i].id);
        EXPECT_EQ(n.scheduled[i].afterSeconds, want[i].after) << want[i].id;
        EXPECT_EQ(n.scheduled[i].title, "Brimvale");
        EXPECT_EQ(n.scheduled[i].badge, 1);
        EXPECT_EQ(n.scheduled[i].body == push1, want[i].firstText) << want[i].id;
    }
    // The loop can't show which language was used, since it compares against a text from the same
    // service; a French phrase settles it.
    EXPECT_NE(push1.find("puzzles de mots"), std::string::npos)
        << "the texts are the phone's language: " << push1;

    // Set by hand to values other than zero, so the zeros expected below prove that returning
    // cleared them.
    n.badge = 1;
    n.delivered = 2;
    host->SetFocus(true);
    EXPECT_TRUE(n.scheduled.empty()) << "coming back withdraws the reminders";
    EXPECT_EQ(n.badge, 0);
    EXPECT_EQ(n.delivered, 0);
}

TEST(Wiring, TheStoresMigrationLineReachesTheGamesLog) {
    TempDir dir;
    for (const char* f : {"userInfo.bin", "collecting.bin", "adInfo.bin"}) {
        std::string bytes = ReadFixture(std::string("legacy/full/") + f);
        std::FILE* out = std::fopen((dir.path + "/" + f).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        // Closing flushes the bytes to disk, which has to happen before the host starts and reads
        // the folder.
        std::fclose(out);
    }
    // Capturing starts before the host does, because the line is expected as soon as StartPhone
    // returns, before any further step.
    LogCapture log;
    auto host = StartPhone("en-US", dir.path);
    EXPECT_TRUE(log.Contains("[QZ] MIGRATE~~"));
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3));
    EXPECT_EQ(GameContext::Of(host->runtime()).store.GetCoin(), 345) << "and the legacy coins came over";
}

// Each language's phone is walked from its first start into a level with the recorder in place;
// every key noted on the way is then looked up in the table for all languages, not just the
// phone's own.
TEST(Wiring, EveryTextKeyTheScreensLookUpExistsInEveryLanguage) {
    auto table = LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/texts.tsv");
    std::set<std::string> all;
    for (const std::string& code : LocalizationTable::KnownCodes()) {
        // The phone whose interface language has this table code.
        std::string lang = code == "af"      ? "ar"
                           : code == "zh-CN" ? "zh-Hans"
                           : code == "zh-TW" ? "zh-Hant"
                                             : code;
        TempDir dir;
        auto host = StartPhone(lang, dir.path);
        Runtime& rt = host->runtime();
        // The running service is fetched before the recorder replaces it; fetched afterwards, the
        // recorder would forward to itself. Lookups made inside StartPhone come too early to be
        // noted.
        RecordingTexts rec(rt.services.Get<Texts>());
        rt.services.Provide<Texts>(rec);
        host->Step(2);
        // Tapped only if the button is there, so phones that don't show it go on with the same
        // walk.
        if (Object* english = rt.FindObject("EnglishButton")) host->Tap(english);
        ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3)) << lang;
        for (const char* button : {"playButton", "LevelButton1"}) {
            host->Step(2);
            // The setting tutorial of a first start on a Korean or Japanese phone closes with back.
            for (int i = 0; i < 5 && !GameContext::Of(rt).popups.popupStack().empty(); ++i) {
                // At most five presses, each given 0.3 seconds before the stack is read again, so
                // a popup that stays open can't hang the test.
                host->PressBack();
                host->StepSeconds(0.3f);
            }
            Object* b = rt.FindObject(button);
            ASSERT_NE(b, nullptr) << button << " on " << Screen(*host);
            host->Tap(b);
        }
        ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "InGame"; }, 1)) << lang;
        host->Step(2);
        for (const std::string& key : rec.keys) {
            // A key absent from the table ends the test here, while a gap in one language is only
            // recorded and the remaining languages are still checked.
            ASSERT_TRUE(table.HasKey(key)) << key << " looked up on a " << lang << " phone";
            for (const std::string& c : LocalizationTable::KnownCodes())
                EXPECT_NE(table.Find(key, table.CodeIndex(c)), nullptr) << key << " in " << c;
        }
        all.insert(rec.keys.begin(), rec.keys.end());
        // The recorder is destroyed before the host, which was declared earlier, so the real
        // service goes back first; otherwise the runtime would be left holding a dead reference.
        rt.services.Provide<Texts>(rec.real);
    }
    // Guards against an empty success: had the walk recorded few keys or none, the checks above
    // would have passed without proving much.
    for (const char* key : {"choiceTextTitle", "stageTitle", "play", "levelButton"})
        EXPECT_TRUE(all.count(key)) << key << " was never looked up: the walk missed a screen";
}

TEST(Wiring, AServiceNobodyInstalledIsALoudError) {
    Runtime rt; // no host: nothing is installed
    try {
        GameUtil::GetTextValue(rt, "play");
        FAIL() << "looking a text up without the texts service must not quietly return the key";
    } catch (const MissingService& e) {
        // The error has to name the missing service, not merely be of the right type.
        EXPECT_NE(std::string(e.what()).find("Texts"), std::string::npos);
    }
}
