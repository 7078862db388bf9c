/*
 * Starts the game on a headless phone and checks the way from the Splash screen through Loading to
 * SelectStage, with the language, logo, stored choice and managers that go with it. The tests step
 * the host a known number of frames or seconds and then read the live components, so many checks
 * depend on the exact frame at which a screen takes over. Each start gets a new data directory,
 * which makes it a first start; a test that wants a later start opens a second host on the same
 * directory. The helpers go through the host's runtime on each call, so they follow that host's
 * current screen and services.
 */
#include <gtest/gtest.h>

#include "Scenario.h"
#include "ScreenPicture.h"
#include "frame/CheckCountry.h"
#include "frame/CountryManager.h"
#include "frame/Loading.h"
#include "frame/ScreenFlow.h"
#include "frame/Splash.h"
#include "gameui/GameContext.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
// Gives an empty string once Splash is gone, so a comparison fails with a readable message instead
// of following a null pointer.
std::string LogoOf(HeadlessHost& host) {
    auto* s = host.runtime().FindComponent<Splash>();
    return s ? s->logoImage->sprite : "";
}
const std::string& Screen(HeadlessHost& host) { return host.runtime().screens.currentScreen(); }
GameContext& Game(HeadlessHost& host) { return GameContext::Of(host.runtime()); }
ScreenFlow& Flow(HeadlessHost& host) { return Game(host).Get<ScreenFlow>(); }
} // namespace

TEST(Startup, KoreanPhoneWaitsForTheChoice) {
    TempDir dir;
    auto host = StartPhone("ko-KR", dir.path);
    host->Step(2);
    auto* chooser = host->runtime().FindComponent<CheckCountry>();
    ASSERT_NE(chooser, nullptr) << "the chooser shows on a first start on a Korean phone";
    EXPECT_TRUE(chooser->korObj->activeInHierarchy());
    EXPECT_FALSE(chooser->japObj->activeInHierarchy());
    EXPECT_EQ(LogoOf(*host), "art/logo_Korean.svg");
    EXPECT_FALSE(chooser->koreanText->text.empty());
    // Five seconds is ten times the 0.5 s allowed for reaching Loading after the tap, so staying
    // on Splash shows a wait for the player and not a slow start.
    host->StepSeconds(5);
    EXPECT_EQ(Screen(*host), "Splash") << "nothing proceeds until a choice";

    // English is tapped on a Korean phone so that the stored country and the logo can be told
    // apart from the device language; tapping Korean would give the same result either way.
    host->Tap(host->runtime().FindObject("EnglishButton"));
    EXPECT_EQ(Game(*host).store.GetCountryType(), CountryType::English);
    EXPECT_TRUE(host->StepUntil([&] { return Screen(*host) == "Loading"; }, 0.5f));
    // The screen name changes before Loading has run a frame, so one frame is stepped before its
    // logo is read.
    host->Step(1);
    auto* loading = host->runtime().FindComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->logoImg->sprite, "art/logo_English.svg") << "the English logo follows the choice";
    EXPECT_TRUE(Flow(*host).FirstStart());
    EXPECT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3));
}

TEST(Startup, JapanesePhoneOffersJapanese) {
    TempDir dir;
    auto host = StartPhone("ja-JP", dir.path);
    host->Step(2);
    auto* chooser = host->runtime().FindComponent<CheckCountry>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->japObj->activeInHierarchy());
    EXPECT_FALSE(chooser->korObj->activeInHierarchy());
    // The choice shows its logo at once, before the start-up moves on.
    host->runtime().FindComponent<Splash>()->OnPressedCountry(static_cast<int>(CountryType::Japanese));
    // No frame is stepped between the press and these checks, so they see what the call itself has
    // done.
    EXPECT_EQ(LogoOf(*host), "art/logo_Japanese.svg");
    EXPECT_FALSE(chooser->object()->activeSelf());
    EXPECT_EQ(Game(*host).store.GetCountryType(), CountryType::Japanese);
}

TEST(Startup, OtherPhonesSettleWithoutAsking) {
    struct Case {
        const char* lang;
        CountryType stored;
    };
    // A language without puzzles of its own, such as fr-FR, settles on English. Chinese is split
    // by script or region: zh-Hant and zh-TW give the traditional type, plain zh and zh-Hans-CN
    // the simple one.
    const Case cases[] = {
        {"fr-FR", CountryType::English},
        {"zh-Hant", CountryType::TraditionalChniese},
        {"zh-TW", CountryType::TraditionalChniese},
        {"zh", CountryType::SimpleChniese},
        {"zh-Hans-CN", CountryType::SimpleChniese},
    };
    for (const Case& c : cases) {
        // A directory shared between the cases would hand the second case the language stored by
        // the first, and it would no longer be a first start.
        TempDir dir;
        auto host = StartPhone(c.lang, dir.path);
        host->Step(2);
        EXPECT_EQ(host->runtime().FindComponent<CheckCountry>(), nullptr) << c.lang;
        EXPECT_EQ(Game(*host).store.GetCountryType(), c.stored) << c.lang;
        EXPECT_EQ(Game(*host).country.currCountryType(), c.stored) << c.lang;
        // The flag is set although nobody was asked, so it tells of the start and not of the
        // chooser.
        EXPECT_TRUE(Flow(*host).FirstStart()) << c.lang;
        EXPECT_TRUE(host->StepUntil([&] { return Screen(*host) == "Loading"; }, 0.5f)) << c.lang;
    }
}

TEST(Startup, LaterStartSkipsTheChooser) {
    TempDir dir;
    {
        // This host is destroyed at the end of the block, before the next one opens the same
        // directory, as when a player closes the game and opens it again.
        auto host = StartPhone("ko-KR", dir.path);
        host->Step(2);
        host->Tap(host->runtime().FindObject("KoreanButton"));
        host->StepSeconds(3);
        ASSERT_EQ(Screen(*host), "SelectStage");
    }
    auto host = StartPhone("ko-KR", dir.path);
    host->Step(1);
    // With no platform splash to wait for, Splash hands over within its first frame.
    EXPECT_EQ(Screen(*host), "Loading");
    EXPECT_EQ(host->runtime().FindComponent<CheckCountry>(), nullptr);
    // This second frame is the first one Loading runs, and the logo is in place after it.
    host->Step(1);
    EXPECT_EQ(host->runtime().FindComponent<Loading>()->logoImg->sprite, "art/logo_Korean.svg");
    EXPECT_FALSE(Flow(*host).FirstStart());
    GameContext& game = Game(*host);
    EXPECT_EQ(game.country.currCountryType(), CountryType::Korean);
    // The screens reach this run's own managers, not those of the run before it.
    const ServiceRegistry& run = host->runtime().services;
    // Addresses are compared because a manager left from the earlier run could hold equal values.
    ASSERT_EQ(&game.store, run.Find<PlayerPrefsManager>());
    EXPECT_EQ(game.store.GetCountryType(), CountryType::Korean);
    ASSERT_EQ(&game.stageMaps, run.Find<StageMapManager>());
    EXPECT_EQ(game.stageMaps.GetStageCnt(CountryType::Korean), 12);
    ASSERT_EQ(&game.collection, run.Find<CollectingManager>());
    EXPECT_FALSE(game.collection.currCollectList.empty()) << "the Korean catalogue is current";
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3));
    // The history keeps one entry per screen load, so a second load of Splash would show here,
    // while the current screen's name would hide it.
    EXPECT_EQ(host->runtime().screens.history(),
              (std::vector<std::string>{"Splash", "Loading", "SelectStage"}))
        << "the start-up loads Splash once";
}

TEST(Startup, LoadingWithNoMinimumDelay) {
    TempDir dir;
    auto host = StartPhone("fr-FR", dir.path);
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "Loading"; }, 0.5f));
    auto* loading = host->runtime().FindComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    loading->minDelay = 0; // before its first frame
    // With the minimum delay at zero, the asynchronous load is what still holds Loading back, and
    // three frames make that wait visible.
    host->runtime().screens.asyncLoadFrames = 3;
    host->Step(1);
    ASSERT_TRUE(loading->asyncOp);
    EXPECT_TRUE(loading->asyncOp->allowActivation) << "activation is allowed on the first frame";
    EXPECT_EQ(Screen(*host), "Loading") << "but the next screen waits for its loading to finish";
    // One frame has started the load and three more cover asyncLoadFrames, so SelectStage is in
    // place after four frames.
    host->Step(3);
    EXPECT_EQ(Screen(*host), "SelectStage");
}

TEST(Startup, LogoStaysWhileThePlatformSplashShows) {
    TempDir dir;
    // The same phone without the extra arguments reaches Loading within 0.5 s. Here Splash is
    // still up at 0.5 s and must hand over by 0.5 + 0.7 = 1.2 s.
    auto host = StartPhone("fr-FR", dir.path, 1080, 1920, 1.0f);
    host->StepSeconds(0.5f);
    EXPECT_EQ(Screen(*host), "Splash");
    EXPECT_EQ(LogoOf(*host), "art/logo_English.svg");
    EXPECT_TRUE(host->StepUntil([&] { return Screen(*host) == "Loading"; }, 0.7f));
}

TEST(Startup, LanguageChangeRestartsTheFlow) {
    TempDir dir;
    auto host = StartPhone("fr-FR", dir.path);
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3));
    host->Step(1);
    EXPECT_FALSE(Flow(*host).FirstAccess()) << "the stage selection used the first-access flag";
    Log::SetEnabled(true); // the first access switched it off; a restart must not do that again
    Game(*host).country.ChangeCountryType(CountryType::Japanese, true);
    EXPECT_EQ(Game(*host).store.GetCountryType(), CountryType::Japanese);
    // The change is stored at once, but the restart shows frame by frame: Splash is back after the
    // first, Loading follows after the second, and the third sets the new logo.
    host->Step(1);
    EXPECT_EQ(Screen(*host), "Splash");
    host->Step(1);
    EXPECT_EQ(Screen(*host), "Loading") << "Splash ran again and handed over";
    EXPECT_TRUE(Log::IsEnabled()) << "the once-per-run steps are not repeated";
    host->Step(1);
    EXPECT_EQ(host->runtime().FindComponent<Loading>()->logoImg->sprite, "art/logo_Japanese.svg");
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3));
    EXPECT_EQ(
        host->runtime().screens.history(),
        (std::vector<std::string>{"Splash", "Loading", "SelectStage", "Splash", "Loading", "SelectStage"}));
    // The log switch is static and outlives the host, so it is put back to the state the first
    // access left it in.
    Log::SetEnabled(false);
}

TEST(Startup, PlayScreensTakeTheBackKeyAndPlayMusic) {
    TempDir dir;
    auto host = StartPhone("en-US", dir.path);
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 3));
    host->Step(1);
    ASSERT_FALSE(host->audio().events.empty());
    EXPECT_EQ(host->audio().events.front().what, "music:sounds/bgm.ogg")
        << "the stage selection starts the music";
    host->Tap(host->runtime().FindObject("playButton"));
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectLevel"; }, 0.5f));
    // Checking the last event also shows that nothing else was played between the tap and the
    // arrival at SelectLevel.
    EXPECT_EQ(host->audio().events.back().what, "effect:sounds/touch.ogg");
    host->Step(1);
    host->PressBack();
    ASSERT_TRUE(host->StepUntil([&] { return Screen(*host) == "SelectStage"; }, 0.5f));
    host->Step(1);
    // SelectStage has run a frame by now, so the press that left the level selection would show
    // here if it had counted as a quit too.
    EXPECT_FALSE(host->runtime().quitRequested);
    host->PressBack();
    host->Step(1);
    EXPECT_TRUE(host->runtime().quitRequested) << "back on the stage selection quits";
}

TEST(Startup, ManagersBelongToTheRun) {
    {
        TempDir dir;
        auto host = StartPhone("fr-FR", dir.path);
        const ServiceRegistry& run = host->runtime().services;
        ASSERT_NE(run.Find<PlayerPrefsManager>(), nullptr) << "the boot installs the managers";
        EXPECT_EQ(&Game(*host).store, run.Find<PlayerPrefsManager>());
        EXPECT_EQ(&Game(*host).stageMaps, run.Find<StageMapManager>());
        EXPECT_EQ(&Game(*host).collection, run.Find<CollectingManager>());
    }
    // A bare Runtime that has not been booted: a service found in it could come only from state
    // shared across runs.
    Runtime fresh;
    EXPECT_THROW(GameContext::Of(fresh), MissingService) << "nothing is left over from the last run";
    EXPECT_THROW(fresh.services.Get<PlayerPrefsManager>(), MissingService);
    EXPECT_THROW(fresh.services.Get<StageMapManager>(), MissingService);
    EXPECT_THROW(fresh.services.Get<CollectingManager>(), MissingService);
    EXPECT_THROW(fresh.services.Get<ScreenFlow>(), MissingService)
        << "nor the screen flow and its start flags";
}

// The first frames of a start draw no stand-in where the logo belongs: the splash's and the loading
// screen's logo place shows the background until the logo's raster is there, never a white block.
TEST(Startup, TheLogoPlaceShowsNoWhiteBlockBeforeTheLogo) {
    // The Korean phone stays on Splash with the chooser up, while the other two settle by
    // themselves and move on to Loading.
    for (const char* lang : {"en-US", "ko-KR", "zh-Hant"}) {
        SCOPED_TRACE(lang);
        TempDir dir, shots;
        auto host = StartPhone(lang, dir.path);
        int frames = 0;
        // Both counters advance only after a full pass, so a break leaves frames at the number of
        // pictures checked. Frame 0 is taken before any step.
        for (int frame = 0; frame < 30; ++frame, ++frames) {
            if (frame > 0) host->Step();
            Image* logo = nullptr;
            if (auto* splash = host->runtime().FindComponent<Splash>()) logo = splash->logoImage.get();
            if (auto* loading = host->runtime().FindComponent<Loading>()) logo = loading->logoImg.get();
            // Neither Splash nor Loading is up, so the start is past the screens with a logo.
            if (!logo) break;
            const std::string path = shots.path + "/frame" + std::to_string(frame) + ".png";
            ASSERT_TRUE(host->Screenshot(path));
            const ScreenPicture p(path);
            // The middle of the logo's place: mostly white only as a plain white block.
            const Vec2 c = HeadlessHost::CenterOf(logo->object());
            // The area is 500 by 200, or 100000 pixels, and fewer than 60000 may be opaque pure
            // white. A white block would fill it, while a logo with white parts stays under the
            // limit.
            int white = 0, all = 0;
            for (int y = int(c.y) - 100; y < int(c.y) + 100; ++y)
                for (int x = int(c.x) - 250; x < int(c.x) + 250; ++x, ++all)
                    white += p.At(x, y).argb == 0xffffffffu;
            EXPECT_LT(double(white) / all, 0.6) << "frame " << frame;
        }
        // Guards against a loop that ends at once and passes without having looked at a picture.
        EXPECT_GE(frames, 3);
    }
}
