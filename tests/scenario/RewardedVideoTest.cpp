// Free coins for a video, the way a player gets them: the play screen's free-coin button, the
// popup's watch button, a video watched to its end and the coins flying into the counter; on the
// scriptable video service and on the desktop's own house videos.
#include <gtest/gtest.h>

#include <optional>

#include "InGame.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "platform/services/HouseAds.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ADManager.h"
#include "rewards/ShopCell.h"
#include "rewards/ShopPopup.h"

namespace {
// The exact colour of a free-coin button that cannot be used; the tests compare button images with
// it.
const Color kGrey = GameColor::hexToColor("#969088");

// Counts the active children of the coin area whose names start with "coin"; rfind at position 0
// is a prefix test. Hidden children don't count, so the result falls to 0 whether landed coins are
// removed or just switched off.
int CoinsInFlight(Runtime& rt) {
    int n = 0;
    Object* area = rt.FindComponent<CoinArea>()->object();
    for (int i = 0; i < area->childCount(); ++i)
        n += area->GetChild(i)->name.rfind("coin", 0) == 0 && area->GetChild(i)->activeSelf();
    return n;
}
Object* WatchButton(Runtime& rt) {
    return GameContext::Of(rt).popups.Popup(PopupType::ShowAdPopup)->object()->Find("WatchButton");
}

// The game on a phone whose video service is the desktop's house videos.
struct HouseAdsPhone {
    // The member order matters: destruction runs in reverse, so the host and its services go
    // before the file system and directory that HouseAds was given.
    TempDir data;
    PosixFileSystem fs;
    std::unique_ptr<HeadlessHost> host;
    // Not owned: the runtime's services hold the object, so the pointer is good only while host
    // lives.
    HouseAds* ads = nullptr;
    HouseAdsPhone() {
        host = std::make_unique<HeadlessHost>(PhoneOptions("en-US", data.path), [this](Runtime& rt) {
            // Provided under the AdMediation interface before BootGame runs, so the game finds the
            // house videos from its first moment.
            ads = &rt.services.Provide<AdMediation>(std::make_unique<HouseAds>(rt, fs, data.path));
            BootGame(rt);
        });
        host->StepUntil([&] { return rt().screens.currentScreen() == "SelectStage"; }, 5);
    }
    Runtime& rt() { return host->runtime(); }
};
} // namespace

TEST(RewardedVideo, TheFreeCoinButtonInTheGameGivesSixtyCoinsForAWatchedVideo) {
    TempDir data;
    int before = 0;
    {
        // The inner scope destroys this game before the second one opens the same directory, so
        // the last check can pass only if the count reached storage.
        InGame g("en-US", data.path);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Open({0, 0});
        before = g.Store().GetCoin();
        g.host->Tap(g.rt().FindObject("FreeCoinButton"));
        ASSERT_EQ(g.Popups(), (std::vector<PopupType>{PopupType::ShowAdPopup}));
        g.host->Tap(WatchButton(g.rt()));
        ASSERT_EQ(g.host->ads().shown, (std::vector<std::string>{"GetCoinRewardVideo"}));
        g.host->StepSeconds(1);
        EXPECT_EQ(g.Store().GetCoin(), before) << "nothing while the video plays";
        // The scriptable service ends a video only when told to; true reports it as watched to the
        // end.
        g.host->ads().FinishVideo(true);
        // Read before any further step, so this is where the manager stands at the moment of the
        // reward. The middle of the screen is (0, 0) in these coordinates.
        const Vec3 from = GameContext::Of(g.rt()).Get<ADManager>().object()->rect().position();
        EXPECT_NEAR(from.x, 0, 1e-3) << "the coins fly from the middle of the screen, where the video was";
        EXPECT_NEAR(from.y, 0, 1e-3);
        // Short enough to catch coins still in the air; the two seconds further down let them all
        // land. Starting from 100 coins, the store and the counter text must then both read 160.
        g.host->StepSeconds(0.2f);
        EXPECT_GT(CoinsInFlight(g.rt()), 0) << "the coins fly in";
        EXPECT_TRUE(g.Popups().empty()) << "the free-coin popup closed by itself";
        g.Picture("in_game_free_coins_flying");
        g.host->StepSeconds(2);
        EXPECT_EQ(CoinsInFlight(g.rt()), 0);
        EXPECT_EQ(g.Store().GetCoin(), before + 60);
        EXPECT_EQ(g.rt().FindObject("CoinText")->GetComponent<Text>()->text, std::to_string(before + 60));
    }
    InGame again("en-US", data.path);
    EXPECT_EQ(again.Store().GetCoin(), before + 60) << "the count is stored";
}

TEST(RewardedVideo, TheShopGreysItsFreeCoinRowWhileNoVideoIsReady) {
    InGame g;
    g.host->ads().SetAvailable(false);
    g.host->Step();
    g.host->Tap(g.rt().FindObject("CoinPlus"));
    g.host->StepSeconds(0.5f);
    ASSERT_EQ(g.Popups(), (std::vector<PopupType>{PopupType::ShopPopup}));
    // The first cell is the free-coin row. The pointer is borrowed from the popup's list, which
    // owns the cell.
    ShopCell* row = dynamic_cast<ShopPopup*>(GameContext::Of(g.rt()).popups.Popup(PopupType::ShopPopup))
                        ->cellList[0]
                        .get();
    // Set again with the shop open, so the colour is checked after a step in which the row itself
    // is on screen.
    g.host->ads().SetAvailable(false);
    g.host->Step();
    EXPECT_EQ(row->buyButtonImg->color, kGrey);
    g.Picture("shop_free_coin_row_grey");
    // Grey has to mean disabled as well: the tap must not start a video, so the list of shown
    // videos stays empty.
    g.host->Tap(row->buyButtonImg->object());
    EXPECT_TRUE(g.host->ads().shown.empty());
    g.host->ads().SetAvailable(true);
    g.host->Step();
    // The same row turns bright after one step, without the shop being reopened.
    EXPECT_EQ(row->buyButtonImg->color, GameColor::hexToColor("4D9E8F"));
}

TEST(RewardedVideo, AHouseVideoWatchedToItsEndPaysAndTheNextOneLoads) {
    HouseAdsPhone p;
    Runtime& rt = p.rt();
    GameContext& game = GameContext::Of(rt);
    PlayerPrefsManager* store = &game.store;
    store->SetTutorialStep(int(TutorialStep::AllClear), false);
    rt.services.Get<ScreenFlow>().PlayLevel({0, 0});
    p.host->StepSeconds(0.5f);
    // Closes whatever popups opened with the level, one back press each, so the taps below reach
    // the play screen.
    while (!game.popups.popupStack().empty()) {
        p.host->PressBack();
        p.host->StepSeconds(0.2f);
    }
    // The button is tapped only once a video is ready, as the house service needs time to load
    // one.
    ASSERT_TRUE(p.host->StepUntil([&] { return p.ads->IsRewardedVideoAvailable(); }, 5))
        << "the first video loads after the start";
    const int before = store->GetCoin();
    p.host->Tap(rt.FindObject("FreeCoinButton"));
    p.host->Tap(WatchButton(rt));
    p.host->Step();
    ASSERT_NE(p.ads->card(), nullptr) << "the house video is on";
    EXPECT_EQ(p.ads->config().videoSeconds, 15) << "its length comes from the settings";
    p.host->StepSeconds(6);
    if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir)
        p.host->Screenshot(std::string(dir) + "/house_video_card_in_game.png");
    // Pressed while the video card covers the game. A press that got through could start a second
    // video, so the count for the day must stay at 1.
    p.host->Tap(rt.FindObject("FreeCoinButton"));
    EXPECT_EQ(p.ads->ShownToday("GetCoinRewardVideo"), 1) << "the game below takes no presses";
    EXPECT_EQ(store->GetCoin(), before);
    // With the 6 seconds above this makes 15.2, just past the 15-second video, so the card has
    // closed and the coins are paid.
    p.host->StepSeconds(9.2f);
    EXPECT_EQ(p.ads->card(), nullptr);
    EXPECT_TRUE(game.popups.popupStack().empty());
    EXPECT_EQ(store->GetCoin(), before + 60);

    // The next video loads for a moment: the free-coin buttons are grey meanwhile, then back.
    ShopCell* row = dynamic_cast<ShopPopup*>(game.popups.Popup(PopupType::ShopPopup))->cellList[0].get();
    // Only a fraction of a second has passed since the video ended, so the next one is still
    // loading.
    EXPECT_FALSE(game.Get<ADManager>().CanShowAdVideo(RewardVideoType::GetCoinRewardVideo));
    EXPECT_EQ(row->buyButtonImg->color, kGrey);
    // Waits for the configured load time, so the test follows the settings if that value changes.
    p.host->StepSeconds(p.ads->config().loadSeconds);
    EXPECT_TRUE(game.Get<ADManager>().CanShowAdVideo(RewardVideoType::GetCoinRewardVideo));
    EXPECT_EQ(row->buyButtonImg->color, GameColor::hexToColor("4D9E8F"));
}

// The service reaches the day's cap without a word: the shop's free-coin row greys by itself on the
// play screen and the level select, and comes back when the cap lifts.
TEST(RewardedVideo, TheShopsFreeCoinRowGreysAtTheCapOnEveryScreen) {
    // Each round starts a fresh game, so a cap set on one screen cannot carry over to the other.
    for (const bool levelSelect : {false, true}) {
        SCOPED_TRACE(levelSelect ? "level select" : "in game");
        InGame g;
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        if (levelSelect) {
            g.rt().services.Get<ScreenFlow>().ToLevelSelect({0, 0});
            g.host->Step(2);
        } else {
            g.Open({0, 0});
        }
        g.host->Tap(g.rt().FindObject("CoinPlus"));
        g.host->StepSeconds(0.5f);
        ASSERT_EQ(g.Popups(), (std::vector<PopupType>{PopupType::ShopPopup}));
        ShopCell* row =
            dynamic_cast<ShopPopup*>(g.Game().popups.Popup(PopupType::ShopPopup))->cellList[0].get();
        // The row must start out bright, or the grey check after the cap would prove nothing.
        ASSERT_NE(row->buyButtonImg->color, kGrey);
        // The cap applies to one named video, while SetAvailable switches the whole service.
        // Nothing is tapped between this and the colour check, so the row has to notice the change
        // by itself within one step.
        g.host->ads().SetCapped("GetCoinRewardVideo", true);
        g.host->Step();
        EXPECT_EQ(row->buyButtonImg->color, kGrey);
        g.host->Tap(row->buyButtonImg->object());
        EXPECT_TRUE(g.host->ads().shown.empty());
        g.host->ads().SetCapped("GetCoinRewardVideo", false);
        g.host->Step();
        EXPECT_NE(row->buyButtonImg->color, kGrey);
    }
}

// The in-game free-coin button greys at the day's cap as the shop's row does, keeping its label, and
// takes its colour back when the cap lifts.
TEST(RewardedVideo, TheInGameFreeCoinButtonGreysAtTheCap) {
    InGame g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    g.Open({0, 0});
    auto* button = g.rt().FindObject("FreeCoinButton")->GetComponent<Image>();
    // The colour is taken from the running button, so the last check asks for exactly the same one
    // back.
    const Color bright = button->color;
    ASSERT_NE(bright, kGrey);
    const std::string label = g.Controller()->freeBtnText->text;
    // An empty label would make the later comparisons pass without showing that the text was kept.
    ASSERT_FALSE(label.empty());
    g.host->ads().SetCapped("GetCoinRewardVideo", true);
    g.host->Step();
    EXPECT_EQ(button->color, kGrey);
    EXPECT_EQ(g.Controller()->freeBtnText->text, label);
    g.host->ads().SetCapped("GetCoinRewardVideo", false);
    g.host->Step();
    EXPECT_EQ(button->color, bright);
    EXPECT_EQ(g.Controller()->freeBtnText->text, label);
}

// At the cap the free-coin popup's grey watch button comes with the reason: when the videos come back,
// or that they will when the service cannot say when.
TEST(RewardedVideo, AtTheCapTheFreeCoinPopupSaysWhenVideosComeBack) {
    // Built as local time, so the popup's text reads 07:30 in whichever time zone the test runs.
    const int64_t half7 =
        DateTime::FromCivil(2026, 12, 27, 7, 30, 0, 0, DateTimeKind::Local)->ToUnixSeconds();
    const struct {
        const char* what;
        bool capped;
        std::optional<int64_t> lifts;
        const char* desc;
    } cases[] = {
        {"open", false, std::nullopt, "Watch a short video to get 60\u00A0free coins!"},
        {"capped until 07:30", true, half7, "No more free videos for now. They come back at 07:30."},
        {"capped, the service cannot say", true, std::nullopt,
         "No more free videos for now. Please come back later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InGame g;
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Open({0, 0});
        g.host->ads().SetCapped("GetCoinRewardVideo", c.capped);
        // Set only when the case has a time; otherwise no entry is made, which is how the service
        // says it does not know.
        if (c.lifts) g.host->ads().capLifts["GetCoinRewardVideo"] = *c.lifts;
        g.host->Step();
        g.host->Tap(g.rt().FindObject("FreeCoinButton"));
        g.host->StepSeconds(0.5f);
        ASSERT_EQ(g.Popups(), (std::vector<PopupType>{PopupType::ShowAdPopup}));
        Object* popup = g.Game().popups.Popup(PopupType::ShowAdPopup)->object();
        EXPECT_EQ(popup->Find("Desc")->GetComponent<Text>()->text, c.desc);
        // Comparing with c.capped checks both directions at once: grey when capped, not grey when
        // open.
        EXPECT_EQ(WatchButton(g.rt())->GetComponent<Image>()->color == kGrey, c.capped);
        if (c.capped) g.Picture("free_coin_popup_capped");
        // The cap lifts while the popup is open: the offer and the bright button are back.
        g.host->ads().SetCapped("GetCoinRewardVideo", false);
        g.host->Step();
        // Reads the popup object found before the cap lifted, so the text has to change in place,
        // without closing and reopening.
        EXPECT_EQ(popup->Find("Desc")->GetComponent<Text>()->text,
                  "Watch a short video to get 60\u00A0free coins!");
        EXPECT_NE(WatchButton(g.rt())->GetComponent<Image>()->color, kGrey);
    }
}
