// Rewarded videos through the manager, the scriptable video service and the three popups that
// start them: one video per press burst, the pay by kind, closing early, and the buttons that
// follow availability and caps.
#include "PopupScreen.h"
#include "frame/GameColor.h"
#include "rewards/CoolTimeButton.h"
#include "rewards/ShopCell.h"
#include "rewards/ShopPopup.h"
#include "rewards/ShowAdPopup.h"

using namespace popuptest;

namespace {
const Color kGrey = GameColor::hexToColor("#969088");

// Where a video is started from, and what it pays.
struct Offer {
    PopupType popup;
    SceneType scene;
    const char* placement;
    int reward;
};
// The shop row and the free-coin popup use the same placement and pay 60, so a cap on it affects
// both. The doubling offer has its own placement and pays 2 x 60 = 120, despite the 3 in its name.
const Offer kShopRow{PopupType::ShopPopup, SceneType::SelectStage, "GetCoinRewardVideo", 60};
const Offer kFreeCoins{PopupType::ShowAdPopup, SceneType::InGame, "GetCoinRewardVideo", 60};
const Offer kDoubled{PopupType::CoinAdPopup, SceneType::SelectLevel, "GetCoinRewardVideox3", 120};

struct RewardedVideo : PopupScreenTest {
    FakeAdMediation& ads() { return host->ads(); }
    ADManager* manager() { return adManager(); }
    // Opens the offer's screen with a video ready and shows its popup.
    void OpenOffer(const Offer& offer, int coins = 100) {
        Options o;
        o.scene = offer.scene;
        o.coins = coins;
        o.videoReady = true;
        Open(o);
        popups()->ShowPopup(offer.popup);
        host->Step();
    }
    // The shop's button belongs to a row in its cell list and is reached through that row; the
    // other popups have a button object that can be found by name.
    Object* WatchButton(PopupType popup) {
        if (popup == PopupType::ShopPopup)
            return PopupOf<ShopPopup>(PopupType::ShopPopup)->cellList[0]->buyButtonImg->object();
        return FindIn(popup, "WatchButton");
    }
    // The free-coin buttons of the screen: the shop row, and the free-coin popup's on the play screen.
    std::vector<CoolTimeButton*> CoolButtons() {
        std::vector<CoolTimeButton*> out;
        // Inactive objects are included, because the buttons of popups that are not open count
        // too.
        screen->object()->GetComponentsInChildren<CoolTimeButton>(out, true);
        return out;
    }
};
} // namespace

TEST_F(RewardedVideo, TheManagerStartsTheServiceWithTheSettingsKeyAndTheVideoUnit) {
    Open();
    EXPECT_EQ(ads().appKey, "5c0b7e93");
    EXPECT_EQ(ads().unit, AdUnit::RewardedVideo);
    EXPECT_TRUE(ads().tracksNetwork);
    // Validation stays off, since Open was given no option that asks for it.
    EXPECT_FALSE(ads().validated) << "debug aids only when asked for";
    EXPECT_STREQ(RewardVideoTypeName(RewardVideoType::GetCoinRewardVideo), "GetCoinRewardVideo");
    EXPECT_STREQ(RewardVideoTypeName(RewardVideoType::GetCoinRewardVideox3), "GetCoinRewardVideox3");
    // Pins the numeric value, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(RewardVideoType::GetCoinRewardVideox3), 1);
}

// The playing flag guards the start: the first press sets it and the second, with the video still
// up, is ignored. The service's list of shown placements therefore holds one entry, and a press
// after closing makes it two.
TEST_F(RewardedVideo, TwoQuickPressesStartOneVideo) {
    for (const Offer& offer : {kShopRow, kFreeCoins, kDoubled}) {
        SCOPED_TRACE(PopupTypeName(offer.popup));
        OpenOffer(offer);
        Object* watch = WatchButton(offer.popup);
        Tap(watch);
        Tap(watch);
        EXPECT_EQ(ads().shown, (std::vector<std::string>{offer.placement}));
        EXPECT_TRUE(manager()->isRewardVideoPlaying);
        // False ends the video without a reward, so the popup stays open and its button can be
        // pressed again below.
        ads().FinishVideo(false);
        host->Step();
        EXPECT_FALSE(manager()->isRewardVideoPlaying) << "closing frees the next start";
        Tap(watch);
        EXPECT_EQ(ads().shown.size(), 2u);
        host.reset();
    }
}

// Follows a reward to its end: the service finishes the video, the next frame pays and closes the
// popup, then the coins fly and the coin area returns to the header. Starting from 100, the
// free-coin kinds end at 160 and the doubled one at 220.
TEST_F(RewardedVideo, AWatchedVideoPaysItsKindThroughTheLiftedCoinsAndClosesItsPopup) {
    for (const Offer& offer : {kShopRow, kFreeCoins, kDoubled}) {
        SCOPED_TRACE(PopupTypeName(offer.popup));
        OpenOffer(offer, 100);
        Tap(WatchButton(offer.popup));
        log.Clear();
        ads().FinishVideo(true);
        // Checked before the frame is stepped, to show that the service's callback does not pay on
        // the spot.
        EXPECT_EQ(store()->GetCoin(), 100) << "the events land in the next frame";
        host->Step();
        EXPECT_EQ(store()->GetCoin(), 100 + offer.reward) << "the doubled kind pays twice, not three times";
        EXPECT_EQ(coinArea()->currCoin(), 100 + offer.reward);
        EXPECT_TRUE(log.Contains(std::string("[QZ] Rewarded Video Reward!!!") + offer.placement));
        EXPECT_TRUE(log.Contains("[QZ] ON AD CLOSE!!"));
        EXPECT_FALSE(manager()->isRewardVideoPlaying);
        EXPECT_TRUE(popups()->popupStack().empty()) << "the popup the video came from closes";
        EXPECT_EQ(coinArea()->object()->parent(), screen->object()) << "lifted while the coins fly";
        EXPECT_FALSE(coinArea()->isShopPopupOn) << "its shop button stays usable";
        // Runs just past the flight time of one coin, so the first has landed and the coin area
        // may go back.
        host->StepSeconds(CoinArea::kFlySeconds + 0.05f);
        EXPECT_EQ(coinArea()->object()->parent(), screen->header.get()) << "back once the first coin landed";
        // The written number may trail the stored amount while coins are still landing, so the
        // text is compared only after this further wait.
        host->StepSeconds(1.5f);
        EXPECT_EQ(coinArea()->coinText->text, std::to_string(100 + offer.reward));
        host.reset();
    }
}

TEST_F(RewardedVideo, AVideoClosedEarlyPaysNothing) {
    for (const Offer& offer : {kFreeCoins, kDoubled}) {
        SCOPED_TRACE(PopupTypeName(offer.popup));
        OpenOffer(offer, 100);
        Tap(WatchButton(offer.popup));
        log.Clear();
        ads().FinishVideo(false);
        // Waits as long as a paid reward needs to finish, so a late payment would show up too.
        host->StepSeconds(1.5f);
        EXPECT_EQ(store()->GetCoin(), 100);
        EXPECT_TRUE(log.Contains("[QZ] ON AD CLOSE!!"));
        EXPECT_FALSE(log.Contains("Rewarded Video Reward"));
        EXPECT_EQ(popups()->popupStack(), (std::vector<PopupType>{offer.popup})) << "the offer stays open";
        EXPECT_FALSE(manager()->isRewardVideoPlaying);
        host.reset();
    }
}

// The cap changes while the video is playing, and no availability event is sent. The buttons can
// only turn grey if the reward itself makes them check again.
TEST_F(RewardedVideo, AfterAFreeCoinRewardTheButtonsAreTestedAgain) {
    const struct {
        const char* what;
        bool cappedByThen;
        bool grey;
    } cases[] = {{"the placement became capped", true, true}, {"still open", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOffer(kFreeCoins);
        std::vector<CoolTimeButton*> buttons = CoolButtons();
        ASSERT_EQ(buttons.size(), 2u) << "the shop row and the free-coin popup's watch button";
        Tap(WatchButton(PopupType::ShowAdPopup));
        // Set between the start and the finish: earlier it would have blocked the tap, and later
        // the buttons would already have been tested.
        ads().SetCapped("GetCoinRewardVideo", c.cappedByThen);
        ads().FinishVideo(true);
        host->Step();
        for (CoolTimeButton* b : buttons)
            EXPECT_EQ(b->buttonBG->color, c.grey ? kGrey : b->oriColor) << b->object()->name;
        host.reset();
    }
}

// A button is usable only if a video is available and its placement is not capped. The middle step
// has a video but also a cap, so the button stays grey although the log line says True.
TEST_F(RewardedVideo, AvailabilityGreysTheButtonsAndKeepsTheirLabelsUntilAVideoIsBack) {
    OpenOffer(kShopRow);
    ShopCell* row = PopupOf<ShopPopup>(PopupType::ShopPopup)->cellList[0].get();
    auto* cool = row->object()->GetComponent<CoolTimeButton>();
    ASSERT_NE(cool, nullptr);
    // Kept before the loop overwrites the text, as this is the label the button must return to.
    const std::string label = row->buyButtonText->text;
    const struct {
        bool available;
        bool capped;
        bool grey;
        const char* line;
    } steps[] = {
        {false, false, true, "[QZ] Reward_Ad_Can_Availablitiy : False"},
        {true, true, true, "[QZ] Reward_Ad_Can_Availablitiy : True"}, // back, but capped
        {true, false, false, "[QZ] Reward_Ad_Can_Availablitiy : True"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line + std::string(s.capped ? " capped" : ""));
        // Overwritten in each step, so the check can tell a label that was put back from one that
        // was not touched.
        row->buyButtonText->text = "elsewhere";
        ads().SetCapped("GetCoinRewardVideo", s.capped);
        log.Clear();
        ads().SetAvailable(s.available);
        host->Step();
        EXPECT_TRUE(log.Contains(s.line));
        EXPECT_EQ(row->buyButtonImg->color, s.grey ? kGrey : GameColor::hexToColor("4D9E8F"));
        EXPECT_EQ(row->buyButtonText->text, s.grey ? "elsewhere" : label)
            << "grey keeps the label; available again gives back the one it was made with";
        // Turning grey must not replace the recorded colour, or the button could not find its way
        // back to teal.
        EXPECT_EQ(cool->oriColor, GameColor::hexToColor("4D9E8F"));
    }
    MaybeScreenshot(*host, "shop_free_coin_row");
    // The loop ends with an available button, so availability is taken away once more for the grey
    // picture and the tap.
    ads().SetAvailable(false);
    host->Step();
    MaybeScreenshot(*host, "shop_free_coin_row_grey");
    Tap(row->buyButtonImg->object());
    EXPECT_TRUE(ads().shown.empty()) << "a grey row starts nothing";
}
