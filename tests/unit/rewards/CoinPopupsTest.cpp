// The hint, shop and free-coin popups, driven through their buttons.
#include "PopupScreen.h"
#include "frame/GameColor.h"
#include "platform/services/Texts.h"
#include "puzzle/HintPopup.h"
#include "rewards/CoinAdPopup.h"
#include "rewards/CoolTimeButton.h"
#include "rewards/ShopCell.h"
#include "rewards/ShopPopup.h"
#include "rewards/ShowAdPopup.h"

using namespace popuptest;

namespace {
using Stack = std::vector<PopupType>;
// A test may open several screens in turn, resetting the host between them so that one case's
// coins and popups do not reach the next.
struct CoinPopups : PopupScreenTest {
    std::string TextOf(const char* key) { return rt().services.Get<Texts>().Get(key); }
    Options InGame(int coins) {
        Options o;
        o.scene = SceneType::InGame;
        o.coins = coins;
        return o;
    }
};
} // namespace

// The popup asks useHint for a letter only if the player can pay, and takes the price only if the
// answer is true. With 60 coins and a hint left, 60 - 60 leaves 0 after one call; with 59 there is
// no call at all.
TEST_F(CoinPopups, BuyingAHintChargesItsPriceOnlyWhenAffordableAndAHintIsLeft) {
    const struct {
        int coins;
        bool hintLeft;
        int wantCoins;
        int wantUses;
    } cases[] = {
        {60, true, 0, 1},   // exactly the price
        {59, true, 59, 0},  // short by one: not even asked for a letter
        {60, false, 60, 1}, // nothing left to reveal: no charge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.hintLeft ? " hint left" : " no hint left"));
        Open(InGame(c.coins));
        auto* hint = PopupOf<HintPopup>(PopupType::HintPopup);
        ASSERT_NE(hint, nullptr);
        int uses = 0;
        // The comma expression counts the call and then returns whether a letter was left. It
        // replaces the popup's own action, so no puzzle is needed to drive the purchase.
        hint->useHint = [&] { return ++uses, c.hintLeft; };
        popups()->ShowPopup(PopupType::HintPopup);
        host->Step();
        // Being a child of the header is the resting place of the coin area; popups that lift it
        // move it to the screen's root object.
        EXPECT_EQ(coinArea()->object()->parent(), screen->header.get())
            << "the hint popup leaves the coins be";
        Tap(FindIn(PopupType::HintPopup, "BuyButton"));
        EXPECT_EQ(uses, c.wantUses);
        EXPECT_EQ(store()->GetCoin(), c.wantCoins);
        // The stored amount and the amount the coin area holds are separate values, so both are
        // checked.
        EXPECT_EQ(coinArea()->currCoin(), c.wantCoins);
        EXPECT_TRUE(popups()->popupStack().empty()) << "closes in every case";
        EXPECT_FALSE(DimmingOn());
        host.reset();
    }
}

// The texts and colours are read before the popup is first shown, so they must be set while the
// screen opens.
TEST_F(CoinPopups, TheHintPopupReadsItsPriceAndTheTheme) {
    Open(InGame(100));
    auto* hint = PopupOf<HintPopup>(PopupType::HintPopup);
    StageTheme theme = GameColor::GetCurrTheme(rt());
    EXPECT_NE(hint->descText->text.find("60"), std::string::npos) << hint->descText->text;
    // The no-break space keeps the number and the word on one line when the text wraps.
    EXPECT_EQ(hint->costText->text, "60\u00A0Coins");
    EXPECT_EQ(hint->noText->text, TextOf("close"));
    EXPECT_EQ(hint->buyButton->color, (*theme.buttons)[0]);
    EXPECT_EQ(hint->noButton->color, theme.bg);
    EXPECT_EQ(hint->titleText->color, theme.bg);
    // Cleared so that the absence check below covers this tap alone.
    log.Clear();
    Tap(FindIn(PopupType::HintPopup, "NoButton"));
    EXPECT_FALSE(log.Contains("Popup Stack count is 0")) << "a hidden popup lets the tap through";
    popups()->ShowPopup(PopupType::HintPopup);
    host->Step();
    // The same tap on the same button now closes the popup, which shows that the earlier one
    // failed because the popup was hidden. Closing costs nothing.
    Tap(FindIn(PopupType::HintPopup, "NoButton"));
    EXPECT_TRUE(popups()->popupStack().empty());
    EXPECT_EQ(store()->GetCoin(), 100);
}

// One popup serves both purposes and differs by title. The second showing follows the first on the
// same screen, so the title has to be set anew each time and not kept from the short-of-coins
// case.
TEST_F(CoinPopups, TheShopOpensAsTheStoreOrForAShortPlayerAndLiftsTheCoins) {
    Open(InGame(59));
    auto* shop = PopupOf<ShopPopup>(PopupType::ShopPopup);
    ShowLackCoinPopup(*popups());
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::ShopPopup}));
    EXPECT_TRUE(DimmingOn());
    EXPECT_EQ(shop->titleText->text, TextOf("lackCoinTitle"));
    // Lifting means reparenting the coin area from the header to the screen's root. It happens
    // inside the show call, as no frame is stepped before this check, and closing undoes it just
    // as directly.
    EXPECT_EQ(coinArea()->object()->parent(), screen->object());
    EXPECT_TRUE(coinArea()->isShopPopupOn);
    popups()->PopHidePopup();
    EXPECT_EQ(coinArea()->object()->parent(), screen->header.get());
    popups()->ShowPopup(PopupType::ShopPopup);
    EXPECT_EQ(shop->titleText->text, TextOf("storeTitle"));
    EXPECT_EQ(shop->titleImg->color, GameColor::GetCurrTheme(rt()).bg);
}

TEST_F(CoinPopups, TheShopBuildsItsFreeCoinRowOncePerScreen) {
    Open();
    auto* shop = PopupOf<ShopPopup>(PopupType::ShopPopup);
    // Shown twice, because a row built on each opening would look right the first time and leave
    // two rows after the second.
    for (int i = 0; i < 2; ++i) {
        popups()->ShowPopup(PopupType::ShopPopup);
        host->Step();
        popups()->PopHidePopup();
    }
    std::vector<ShopCell*> cells;
    // The popup is closed by now, so the search has to include inactive objects or it would find
    // no row.
    shop->object()->GetComponentsInChildren<ShopCell>(cells, true);
    ASSERT_EQ(cells.size(), 1u);
    // The hierarchy and the popup's own list are counted separately, so neither a stray object nor
    // a doubled list entry goes unseen.
    ASSERT_EQ(shop->cellList.size(), 1u);
    ShopCell* row = cells[0];
    EXPECT_EQ(row->object()->parent(), shop->cellParent.get());
    EXPECT_EQ(row->object()->rect().anchoredPosition, ShopPopup::kFreeCoinRowPos);
    EXPECT_EQ(row->myCellType, ShopCellType::Ad);
    EXPECT_EQ(row->myId, 0);
    EXPECT_EQ(row->cellIcon->sprite, row->adIcon);
    EXPECT_EQ(row->productNameText->text, "Free 60\u00A0Coins");
    EXPECT_EQ(row->buyButtonText->text, TextOf("watch"));
    EXPECT_TRUE(row->watchAdsImage->object()->activeSelf());
    EXPECT_EQ(row->buyButtonText->rect().localPosition(), (Vec3{0, -15, 0})) << "below the video mark";
}

// Only the height depends on the platform: 800 on android and 850 on the two others tried. The
// platform is an option of Open, so each case needs a new host.
TEST_F(CoinPopups, TheShopIsTallerOffAndroid) {
    const struct {
        const char* platform;
        float height;
    } cases[] = {{"android", 800}, {"ios", 850}, {"desktop", 850}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        Options o;
        o.platform = c.platform;
        Open(o);
        Object* shop = popups()->Popup(PopupType::ShopPopup)->object();
        EXPECT_EQ(shop->rect().Size().y, c.height);
        EXPECT_EQ(shop->rect().Size().x, 620) << "the width stays as laid out";
        host.reset();
    }
}

// Follows one button through its colours: grey when made without a video, the theme's first button
// colour on opening, its own teal when a video becomes available, and grey again when it goes.
TEST_F(CoinPopups, TheFreeCoinButtonFollowsVideoAvailability) {
    Open();
    // The row exists before the shop has been shown, which is why its starting colour can be
    // checked at all.
    ShopCell* row = PopupOf<ShopPopup>(PopupType::ShopPopup)->cellList[0].get();
    const Color grey = GameColor::hexToColor("#969088");
    EXPECT_EQ(row->buyButtonImg->color, grey) << "no video ready: grey from the start";
    popups()->ShowPopup(PopupType::ShopPopup);
    EXPECT_EQ(row->buyButtonImg->color, (*GameColor::GetCurrTheme(rt()).buttons)[0])
        << "the theme's on opening";
    // Calls the manager's notification directly; no video becomes ready in the service, so the tap
    // further down still has nothing to play.
    adManager()->SetCoinAdButtons(true);
    EXPECT_EQ(row->buyButtonImg->color, GameColor::hexToColor("4D9E8F"));
    adManager()->SetCoinAdButtons(false);
    EXPECT_EQ(row->buyButtonImg->color, grey);
    EXPECT_EQ(row->buyButtonText->text, TextOf("watch")) << "the label stays";

    host->Step();
    Tap(row->buyButtonImg->object());
    EXPECT_FALSE(adManager()->isRewardVideoPlaying) << "no video to start";
    EXPECT_EQ(popups()->popupStack().size(), 1u);
}

// Each offer is opened in the scene that has it. Pressing watch without a video must leave the
// popup and the lifted coins as they are; only the no button closes it and returns the coins to
// the header.
TEST_F(CoinPopups, TheVideoOffersLiftTheCoinsWhileOpen) {
    const struct {
        SceneType scene;
        PopupType kind;
    } cases[] = {{SceneType::InGame, PopupType::ShowAdPopup},
                 {SceneType::SelectLevel, PopupType::CoinAdPopup}};
    for (const auto& c : cases) {
        SCOPED_TRACE(PopupTypeName(c.kind));
        Options o;
        o.scene = c.scene;
        Open(o);
        popups()->ShowPopup(c.kind);
        host->Step();
        EXPECT_EQ(coinArea()->object()->parent(), screen->object());
        EXPECT_TRUE(coinArea()->isShopPopupOn);
        Tap(FindIn(c.kind, "WatchButton"));
        EXPECT_FALSE(adManager()->isRewardVideoPlaying) << "no video to start";
        EXPECT_EQ(popups()->popupStack().size(), 1u);
        Tap(FindIn(c.kind, "NoButton"));
        EXPECT_TRUE(popups()->popupStack().empty());
        EXPECT_EQ(coinArea()->object()->parent(), screen->header.get());
        EXPECT_FALSE(coinArea()->isShopPopupOn);
        host.reset();
    }
}

// Here the popup is shown during start-up and not by a later call, so the order in which the coin
// area, the popups and the back key are set up matters.
TEST_F(CoinPopups, AnOfferShownAsTheScreenStartsKeepsTheCoinsAboveIt) {
    Options o;
    o.scene = SceneType::SelectLevel;
    o.showAtStart = PopupType::CoinAdPopup;
    Open(o);
    host->Step(2);
    Object* root = screen->object();
    EXPECT_EQ(coinArea()->object()->parent(), root);
    // Later siblings are drawn over earlier ones, so the last index puts the coins on top; the
    // check below confirms that they come after the popup root.
    EXPECT_EQ(coinArea()->object()->GetSiblingIndex(), root->childCount() - 1) << "drawn above the dimming";
    EXPECT_LT(popups()->popupRoot->GetSiblingIndex(), coinArea()->object()->GetSiblingIndex());
    Back();
    EXPECT_TRUE(popups()->popupStack().empty()) << "the back key reaches the popups from the first frame";
    EXPECT_EQ(coinArea()->object()->parent(), screen->header.get());
}

TEST_F(CoinPopups, TheOffersShowTheirAmounts) {
    Options o;
    o.scene = SceneType::SelectLevel;
    Open(o);
    auto* offer = PopupOf<CoinAdPopup>(PopupType::CoinAdPopup);
    EXPECT_EQ(offer->costText->text, "60");
    // The multiplier is 2, with a size tag for rich text around the digit, so 60 coins become 120.
    EXPECT_EQ(offer->costMultipleText->text, "x<size=60>2</size>");
    EXPECT_NE(offer->descText->text.find("2"), std::string::npos) << offer->descText->text;
    EXPECT_EQ(offer->watchImg->color, (*GameColor::GetCurrTheme(rt()).buttons)[0]);
    EXPECT_EQ(offer->noImg->color, GameColor::GetCurrTheme(rt()).bg);
    // The two offers belong to different scenes, so the first screen is torn down before the play
    // screen opens.
    host.reset();

    Open(InGame(0));
    auto* free = PopupOf<ShowAdPopup>(PopupType::ShowAdPopup);
    EXPECT_NE(free->showAdDesc->text.find("60"), std::string::npos) << free->showAdDesc->text;
    // No video is ready, so this button is grey, while the doubling offer's button above has the
    // theme colour under the same condition.
    EXPECT_EQ(free->watchImg->color, GameColor::hexToColor("#969088"))
        << "its watch button follows availability";
    EXPECT_EQ(free->watchImgText->text, TextOf("watch"));
}
