// The store review prompt as a player meets it: the next button of the result view at the review
// points, the device's alert over the game, and what each of its buttons opens on each phone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "InGame.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "platform/services/Texts.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Text.h"
#include "puzzle/model/StageMapManager.h"
#include "rewards/NativeReviewManager.h"

namespace {
Object* AlertUp(Runtime& rt) { return rt.FindObject(Alert::kRootName); }
int LastLevel(Runtime& rt, int stage) { return GameContext::Of(rt).stageMaps.GetStageLevelCount(stage) - 1; }
} // namespace

// The prompt comes only when clearing the challenging level makes a review point the new one.
TEST(ReviewPrompt, TheNextButtonAsksAtTheReviewPointsOnly) {
    const struct {
        int playStage, playLevel; // -1: the stage's last level
        int storedStage, storedLevel;
        bool asks;
        const char* why;
    } cases[] = {
        {3, -1, 3, -1, true, "the last level of stage 3 makes (4, 0) the challenging level"},
        {0, 29, 0, 29, true, "(0, 30)"},
        {10, 5, 10, 5, true, "(10, 6)"},
        {3, -1, 4, 0, false, "a replay: the stored (4, 0) is a review point, but nothing was advanced"},
        {0, 4, 0, 4, false, "(0, 5) is no review point"},
    };
    for (const auto& c : cases) {
        InGame g;
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        StageLevel play{c.playStage, c.playLevel < 0 ? LastLevel(g.rt(), c.playStage) : c.playLevel};
        StageLevel stored{c.storedStage,
                          c.storedLevel < 0 ? LastLevel(g.rt(), c.storedStage) : c.storedLevel};
        g.Store().SetLastStageLevel(stored.stageIdx, stored.levelIdx);
        g.Open(play);
        ASSERT_TRUE(g.Clear()) << c.why;
        g.host->StepSeconds(1.5f);
        while (!g.Popups().empty()) { // the stage-clear popup
            g.host->PressBack();
            g.host->StepSeconds(0.3f);
        }
        EXPECT_EQ(AlertUp(g.rt()), nullptr) << "not before the next button: " << c.why;
        g.host->Tap(g.rt().FindObject("NextButton"));
        g.host->StepSeconds(0.5f);
        Object* alert = AlertUp(g.rt());
        EXPECT_EQ(alert != nullptr, c.asks) << c.why;
        EXPECT_EQ(g.Result(), nullptr) << "the game moves on under the alert: " << c.why;
        if (!alert) continue;
        Texts& texts = g.rt().services.Get<Texts>();
        EXPECT_EQ(alert->Find("AlertCard/AlertTitle")->GetComponent<Text>()->text, texts.Get("reviewTitle"));
        EXPECT_EQ(alert->Find("AlertCard/AlertMessage")->GetComponent<Text>()->text, texts.Get("reviewDesc"));
        for (auto [name, key] : {std::pair{NativeReviewManager::kFeedbackButton, "reviewFeedback"},
                                 {NativeReviewManager::kRateButton, "reviewRate"},
                                 {NativeReviewManager::kCloseButton, "reviewClose"}})
            EXPECT_EQ(alert->Find(std::string("AlertCard/") + name + "/Label")->GetComponent<Text>()->text,
                      texts.Get(key))
                << name;
        if (c.playStage == 3) {
            EXPECT_EQ(g.Screen(), "SelectStage") << "a screen load below keeps the alert";
            g.Picture("review_dialog_select_stage");
        } else {
            g.Picture("review_dialog_ingame");
        }
        g.host->Tap(g.rt().FindObject(NativeReviewManager::kCloseButton));
        g.host->Step(2);
        EXPECT_EQ(AlertUp(g.rt()), nullptr);
        EXPECT_TRUE(g.rt().device.openedUrls.empty()) << "close only closes";
    }
}

// What each answer opens, platform by platform: the store page of the phone's store (on a desktop the
// page the settings name), the mail with an empty subject and body, and nothing for close or the back key.
TEST(ReviewPrompt, EachButtonOpensItsAddressOnEachPhone) {
    const std::string mail = "mailto:feedback@example.com?subject=&body=";
    const struct {
        const char* platform;
        const char* store; // "" where there is no store
    } phones[] = {{"android", "market://details?id=com.Kestrova.Brimvale"},
                  {"ios", "itms-apps://itunes.apple.com/app/id0000000000"},
                  {"desktop", "https://games.example.com/brimvale/reviews"}};
    for (const auto& p : phones) {
        TempDir dir;
        HostOptions o = PhoneOptions("en-US", dir.path);
        o.platform = p.platform;
        HeadlessHost host(o, BootGame);
        ASSERT_TRUE(
            host.StepUntil([&] { return host.runtime().screens.currentScreen() == "SelectStage"; }, 5));
        Device& device = host.runtime().device;
        const struct {
            const char* button; // nothing: the back key
            std::string opens;
        } answers[] = {{NativeReviewManager::kFeedbackButton, mail},
                       {NativeReviewManager::kRateButton, p.store},
                       {NativeReviewManager::kCloseButton, ""},
                       {nullptr, ""}};
        for (const auto& a : answers) {
            device.openedUrls.clear();
            GameContext::Of(host.runtime()).Get<NativeReviewManager>().ShowNativeReview();
            host.Step(2);
            ASSERT_NE(AlertUp(host.runtime()), nullptr);
            if (a.button)
                host.Tap(host.runtime().FindObject(a.button));
            else
                host.PressBack();
            host.Step(2);
            const std::string what = std::string(p.platform) + " " + (a.button ? a.button : "back");
            EXPECT_EQ(device.openedUrls,
                      a.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{a.opens})
                << what;
            EXPECT_EQ(AlertUp(host.runtime()), nullptr) << what;
            EXPECT_EQ(host.runtime().screens.currentScreen(), "SelectStage")
                << "the back key went to the alert only: " << what;
        }
    }
}

// A desktop whose settings name no page to rate the game on offers feedback and close only; phones
// keep their rate button whatever the desktop setting says.
TEST(ReviewPrompt, WithoutADesktopPageThereIsNoRateButton) {
    PlayerSettings settings(R"({"storeLinks":{"reviewDesktop":""}})");
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        TempDir dir;
        HostOptions o = PhoneOptions("en-US", dir.path);
        o.platform = platform;
        HeadlessHost host(o, BootGame);
        ASSERT_TRUE(
            host.StepUntil([&] { return host.runtime().screens.currentScreen() == "SelectStage"; }, 5));
        GameContext::Of(host.runtime()).Get<NativeReviewManager>().ShowNativeReview();
        host.Step(2);
        ASSERT_NE(AlertUp(host.runtime()), nullptr);
        const bool desktop = std::string(platform) == "desktop";
        EXPECT_EQ(host.runtime().FindObject(NativeReviewManager::kRateButton) == nullptr, desktop);
        ASSERT_NE(host.runtime().FindObject(NativeReviewManager::kFeedbackButton), nullptr);
        if (const char* shots = std::getenv("BV_SCREENSHOT_DIR"); shots && *shots)
            host.Screenshot(std::string(shots) + "/review_dialog_no_rate_page_" + platform + ".png");
        // The back key still means close, with the rate button gone.
        host.PressBack();
        host.Step(2);
        EXPECT_EQ(AlertUp(host.runtime()), nullptr);
        EXPECT_TRUE(host.runtime().device.openedUrls.empty());
    }
}

TEST(ReviewPrompt, TheMailGoesToTheAddressSetWithNothingAfterSubjectAndBody) {
    TempDir dir;
    auto host = StartPhone("en-US", dir.path);
    ASSERT_TRUE(host->StepUntil([&] { return host->runtime().screens.currentScreen() == "SelectStage"; }, 5));
    NativeReviewManager* review = &GameContext::Of(host->runtime()).Get<NativeReviewManager>();
    review->email = "player.help@kestrova.example";
    review->SendEmail();
    EXPECT_EQ(host->runtime().device.openedUrls,
              std::vector<std::string>{"mailto:player.help@kestrova.example?subject=&body="});
}
