// The whole offline game as a new player meets it on a Korean phone, through the real pointer and
// the back key: the language choice, the setting notice, the stage and level selections, the
// tutorial, three levels played by the autoplay, the collection, the switch to English in the
// settings, and restarts that keep everything. With BV_SCREENSHOT_DIR set, every screen and popup
// on the way is pictured.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Scenario.h"
#include "app/AutoPlayer.h"
#include "collection/CollectPopup.h"
#include "gameui/PopupManager.h"
#include "levelselect/Brimvale.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/InGameController.h"
#include "result/ResultScene.h"
#include "stageselect/StageInfoView.h"

namespace {
// The autoplay's length and the expected level, coins and progress text are all derived from this.
constexpr int kLevels = 3;

// One run of the game. Phones made one after another on the same data directory act as restarts,
// with what was saved there as the link between them.
struct Phone {
    std::unique_ptr<HeadlessHost> host;
    explicit Phone(const std::string& data, bool autoplay = false) {
        host = std::make_unique<HeadlessHost>(PhoneOptions("ko-KR", data), [autoplay](Runtime& rt) {
            BootGame(rt);
            if (autoplay) StartAutoplay(rt, kLevels, false);
        });
        // Pictures taken on a busy machine must match those of a quiet one.
        host->WaitForWorkEachFrame(true);
    }
    Runtime& rt() { return host->runtime(); }
    std::string Screen() { return rt().screens.currentScreen(); }
    Object* Find(const std::string& name) { return rt().FindObject(name); }
    PlayerPrefsManager& Store() { return rt().services.Get<PlayerPrefsManager>(); }
    std::vector<PopupType> Popups() { return rt().services.Get<PopupManager>().popupStack(); }
    // The empty check comes first because back() on an empty vector is undefined.
    bool Top(PopupType t) { return !Popups().empty() && Popups().back() == t; }
    void Picture(const std::string& name) {
        // An unset or empty variable means no pictures, and the walk itself runs the same.
        if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir)
            host->Screenshot(std::string(dir) + "/walk_" + name + ".png");
    }
    // Taps a named object and lets the answer settle.
    void Tap(const std::string& name, float settle = 0.6f) {
        Object* o = Find(name);
        // A fatal assertion in a helper returns from the helper alone: the null object is not
        // tapped, and the test goes on to its own next check.
        ASSERT_NE(o, nullptr) << name << " on " << Screen();
        host->Tap(o);
        host->StepSeconds(settle);
    }
    std::string Progress() {
        auto* info = rt().FindComponent<StageInfoView>();
        // Without the stage view the text is empty, so a search for a number in it fails and does
        // not crash.
        return info && info->stageProgressText ? info->stageProgressText->text : "";
    }
};
} // namespace

TEST(Walkthrough, AKoreanPlayersFirstDaysWithTheGame) {
    TempDir data;
    // These two carry the expected values from one run to the next, to be compared with what later
    // runs load from the directory.
    StageLevel reached;
    int coins = 0;
    {
        SCOPED_TRACE("first start");
        Phone phone(data.path);
        ASSERT_TRUE(phone.host->StepUntil([&] { return phone.Find("KoreanButton") != nullptr; }, 5));
        phone.host->StepSeconds(0.5f);
        phone.Picture("01_language_choice");
        phone.Tap("KoreanButton");
        ASSERT_TRUE(phone.host->StepUntil([&] { return phone.Screen() == "SelectStage"; }, 10));
        phone.host->StepSeconds(0.8f);
        ASSERT_TRUE(phone.Top(PopupType::SettingTuto)) << "a Korean phone is told where the language is";
        phone.Picture("02_setting_notice");
        phone.Tap("SettingTuto");
        EXPECT_TRUE(phone.Popups().empty()) << "one touch closes the notice";
        phone.Picture("03_stage_select");

        phone.Tap("HelpButton");
        ASSERT_TRUE(phone.Top(PopupType::TutorialPopup));
        phone.host->StepSeconds(0.8f);
        phone.Picture("04_tutorial");
        phone.host->PressBack();
        phone.host->StepSeconds(0.5f);
        EXPECT_TRUE(phone.Popups().empty());

        phone.Tap("playButton", 1.0f);
        ASSERT_EQ(phone.Screen(), "SelectLevel");
        phone.Picture("05_level_select");
        phone.host->PressBack();
        ASSERT_TRUE(phone.host->StepUntil([&] { return phone.Screen() == "SelectStage"; }, 5));
        // The baseline for the autoplay's earnings, read before this phone is closed.
        coins = phone.Store().GetCoin();
    }
    {
        SCOPED_TRACE("three levels by the autoplay");
        Phone phone(data.path, true);
        bool tutorialPictured = false, playPictured = false, resultPictured = false;
        // The autoplay ends the run by asking to quit. The limit of 200 on the runtime's clock
        // stops a stuck run, which the assertion after the loop then reports.
        while (!phone.rt().quitRequested && phone.rt().time.time < 200) {
            phone.host->Step();
            // The screen can be current before its controller is there, so both are required.
            if (phone.Screen() != "InGame" || !phone.rt().FindComponent<InGameController>()) continue;
            if (!tutorialPictured && phone.Top(PopupType::TutorialPopup)) {
                phone.host->StepSeconds(0.25f); // the autoplay closes it soon
                phone.Picture("06_tutorial_level");
                tutorialPictured = true;
            } else if (tutorialPictured && !playPictured && phone.Popups().empty()) {
                phone.Picture("07_level_in_play");
                playPictured = true;
            }
            if (!resultPictured && phone.rt().FindComponent<ResultScene>()) {
                phone.host->StepSeconds(0.9f); // the autoplay presses next soon after
                phone.Picture("08_result");
                resultPictured = true;
            }
        }
        ASSERT_TRUE(phone.rt().quitRequested);
        EXPECT_EQ(phone.rt().exitCode, 0);
        reached = phone.Store().GetLastStageLevel();
        EXPECT_EQ(reached, (StageLevel{0, kLevels}));
        // Three coins a level: with three levels the total must be 9 above the baseline.
        EXPECT_EQ(phone.Store().GetCoin(), coins + 3 * kLevels);
        coins = phone.Store().GetCoin();
    }
    {
        SCOPED_TRACE("the collection and the switch to English");
        Phone phone(data.path);
        ASSERT_TRUE(phone.host->StepUntil([&] { return phone.Screen() == "SelectStage"; }, 10));
        phone.host->StepSeconds(0.8f);
        EXPECT_TRUE(phone.Popups().empty()) << "the setting notice is for the first start only";
        // The number stands between markup brackets in the text. Searching for ">3<" keeps 13 or
        // 30 from matching.
        EXPECT_NE(phone.Progress().find(">" + std::to_string(kLevels) + "<"), std::string::npos)
            << phone.Progress();

        phone.Tap("CollectButton");
        ASSERT_TRUE(phone.Top(PopupType::CollectPopup));
        phone.Picture("09_collection");
        auto* list = phone.rt().FindComponent<CollectPopup>();
        // The list must have an entry before the first cell is tapped below.
        ASSERT_TRUE(list && !list->collectCellList.empty());
        phone.host->Tap(list->collectCellList[0]->GetButton()->object());
        phone.host->StepSeconds(0.6f);
        phone.Picture("10_collection_category");
        // Two presses are needed, the first to leave the category and the second to close the
        // collection.
        phone.host->PressBack();
        phone.host->StepSeconds(0.4f);
        phone.host->PressBack();
        phone.host->StepSeconds(0.4f);
        EXPECT_TRUE(phone.Popups().empty());

        phone.Tap("CreditButton");
        ASSERT_TRUE(phone.Top(PopupType::CreditPopup));
        phone.Picture("11_settings");
        // The restart takes effect on a following frame, so the short settle lets the old
        // SelectStage go first. Without it, the wait below could be met at once by the screen that
        // is about to be replaced.
        phone.Tap("Language_English", 0.2f);
        ASSERT_TRUE(phone.host->StepUntil([&] { return phone.Screen() == "SelectStage"; }, 10));
        phone.host->StepSeconds(0.8f);
        EXPECT_EQ(phone.Store().GetCountryType(), CountryType::English);
        EXPECT_NE(phone.Progress().find(">0<"), std::string::npos)
            << "English puzzles have their own progress: " << phone.Progress();
        phone.Picture("12_stage_select_english");
    }
    {
        SCOPED_TRACE("a restart keeps it all");
        Phone phone(data.path);
        ASSERT_TRUE(phone.host->StepUntil([&] { return phone.Screen() == "SelectStage"; }, 10));
        phone.host->StepSeconds(0.8f);
        PlayerPrefsManager* store = &phone.Store();
        EXPECT_EQ(store->GetCountryType(), CountryType::English);
        phone.Picture("13_after_restart");
        // Back to the Korean puzzles: where the player left them.
        phone.Tap("CreditButton");
        phone.Tap("Language_Korean", 0.2f);
        ASSERT_TRUE(phone.host->StepUntil([&] { return phone.Screen() == "SelectStage"; }, 10));
        phone.host->StepSeconds(0.8f);
        // Both values come from the Korean run of the autoplay, and the time spent in English must
        // not have changed them.
        EXPECT_EQ(phone.Store().GetLastStageLevel(), reached);
        EXPECT_EQ(phone.Store().GetCoin(), coins) << "each language keeps its own coins";
        EXPECT_NE(phone.Progress().find(">" + std::to_string(kLevels) + "<"), std::string::npos)
            << phone.Progress();
        phone.Tap("playButton", 1.0f);
        ASSERT_EQ(phone.Screen(), "SelectLevel");
        phone.Picture("14_level_select_again");
    }
}
