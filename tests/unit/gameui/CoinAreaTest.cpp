// The coin area: the count written through at once, the counting text, the flying coins and their
// sound, lifting above the popups and returning.
#include <map>

#include "PopupScreen.h"
#include "frame/GameColor.h"
#include "platform/ui/Text.h"

using namespace popuptest;

namespace {
// Watches the flying coins frame by frame: when each left and how long each flew.
struct CoinWatch {
    explicit CoinWatch(Object* a) : area(a) {}
    Object* area;
    // Holds the coins now in flight with the time each left. Landing removes the entry, so a
    // pooled coin that flies again counts as a new departure.
    std::map<Object*, double> leftAt;
    // Departures are points in time, flights are durations. Both are only as fine as a frame,
    // because coins are looked at between frames.
    std::vector<double> departures, flights;
    int mostInFlight = 0;

    // Compares each coin's active flag with leftAt: active and not listed is a departure, inactive
    // and listed is a landing. A coin that landed and left again between two calls would be
    // missed, so this has to run after each frame.
    void Observe(double now) {
        int inFlight = 0;
        for (int i = 0; i < area->childCount(); ++i) {
            Object* c = area->GetChild(i);
            // Searching backwards from position 0 is a starts-with test. It minds case, so a child
            // such as CoinPlus is passed over.
            if (c->name.rfind("coin", 0) != 0) continue;
            bool flying = c->activeSelf();
            inFlight += flying;
            auto it = leftAt.find(c);
            if (flying && it == leftAt.end()) {
                leftAt[c] = now;
                departures.push_back(now);
            } else if (!flying && it != leftAt.end()) {
                flights.push_back(now - it->second);
                leftAt.erase(it);
            }
        }
        mostInFlight = std::max(mostInFlight, inFlight);
    }
};

struct CoinAreaTest : PopupScreenTest {
    // Steps `frames` frames, watching the coins after each.
    void Run(CoinWatch& w, int frames) {
        for (int i = 0; i < frames; ++i) {
            host->Step();
            w.Observe(rt().time.time);
        }
    }
    std::string Shown() { return coinArea()->coinText->text; }
    // While lifted, the area is a direct child of the screen instead of the header.
    bool Lifted() { return coinArea()->object()->parent() == screen->object(); }
};

// Where the coins start, in the units of rect().position() and not in pixels.
const Vec2 kFrom{-0.38f, 0.89f};
} // namespace

TEST_F(CoinAreaTest, AGrantIsStoredAtOnceCountsUpAndSendsCoinsThatLandAfterTheirFlight) {
    Open();
    EXPECT_EQ(Shown(), "100");
    CoinWatch w(coinArea()->object());
    const double t0 = rt().time.time;
    coinArea()->AddCoinAndApply(20, kFrom, false);
    EXPECT_EQ(store()->GetCoin(), 120) << "stored before the count has moved";
    EXPECT_EQ(coinArea()->currCoin(), 120);
    // The first coin is already flying before a frame has run. Without this call its departure
    // would be dated one frame late.
    w.Observe(t0);

    // The count takes 0.4 s (24 frames): short of its end one frame before, exact at it.
    Run(w, 23);
    // An even count stands at 100 + 20 × 23/24, about 119.2, after 23 of its 24 frames.
    EXPECT_EQ(Shown(), "119");
    Run(w, 1);
    EXPECT_EQ(Shown(), "120");

    Run(w, 90);
    // The number of coins is coinCnt and does not follow the amount: the grant of 3 in a later
    // test sends ten as well.
    ASSERT_EQ(w.departures.size(), 10u) << "coinCnt coins fly";
    ASSERT_EQ(w.flights.size(), 10u) << "and every one lands";
    EXPECT_DOUBLE_EQ(w.departures[0], t0) << "the first coin leaves with the grant";
    for (size_t i = 1; i < w.departures.size(); ++i) {
        double gap = w.departures[i] - w.departures[i - 1];
        // Coins leave on frame boundaries, so a gap may run up to a frame over the interval but
        // never under it, apart from rounding.
        EXPECT_GE(gap, CoinArea::kCoinInterval - 1e-6);
        EXPECT_LT(gap, CoinArea::kCoinInterval + kFrame);
    }
    for (double f : w.flights)
        EXPECT_NEAR(f, CoinArea::kFlySeconds, kFrame + 1e-6);

    // One sound belongs to the whole stream, timed from the grant and not from a landing.
    int coinSounds = 0;
    for (auto& e : host->audio().events)
        if (e.what == "effect:sounds/coin.ogg") {
            ++coinSounds;
            EXPECT_NEAR(e.time - t0, CoinArea::kCoinSoundDelay, kFrame + 1e-6);
        }
    EXPECT_EQ(coinSounds, 1);
}

TEST_F(CoinAreaTest, ACoinLandsOnTheCoinIcon) {
    Open();
    coinArea()->AddCoinAndApply(3, kFrom, false);
    // Right after the grant just the first coin is out, so the loop below can find no other active
    // one.
    Object* coin = nullptr;
    for (int i = 0; i < coinArea()->object()->childCount(); ++i)
        if (Object* c = coinArea()->object()->GetChild(i); c->name.rfind("coin", 0) == 0 && c->activeSelf())
            coin = c;
    ASSERT_NE(coin, nullptr);
    Vec3 start = coin->rect().position();
    EXPECT_NEAR(start.x, kFrom.x, 1e-3);
    EXPECT_NEAR(start.y, kFrom.y, 1e-3);
    // 53 frames are about 0.88 s, just short of the landing. A landed coin is switched off, so its
    // last position has to be read while it is still active.
    host->Step(53);
    ASSERT_TRUE(coin->activeSelf());
    Vec3 icon = coinArea()->coinIconTrs->rect().position();
    Vec3 now = coin->rect().position();
    EXPECT_NEAR(now.x, icon.x, 0.02);
    EXPECT_NEAR(now.y, icon.y, 0.02);
}

TEST_F(CoinAreaTest, AChargeCountsDownWithNoCoinsAndNoSound) {
    Open();
    CoinWatch w(coinArea()->object());
    coinArea()->AddCoinAndApply(-60, {0, 0}, false);
    EXPECT_EQ(store()->GetCoin(), 40);
    Run(w, 12);
    // Halfway through its 24 frames an even count would stand near 100 - 30 = 70. The checks ask
    // only that it is under way and not already at either end.
    int mid = std::stoi(Shown());
    EXPECT_LT(mid, 100);
    EXPECT_GT(mid, 40);
    Run(w, 12);
    EXPECT_EQ(Shown(), "40");
    Run(w, 60);
    EXPECT_EQ(w.mostInFlight, 0);
    EXPECT_EQ(Count("sounds/coin.ogg"), 0);
}

TEST_F(CoinAreaTest, NothingToGrantStillStoresTheTotalButMakesNoShow) {
    Open();
    CoinWatch w(coinArea()->object());
    store()->SetCoin(0); // something else changed the file; the grant writes the total it holds
    coinArea()->AddCoinAndApply(0, kFrom, false);
    EXPECT_EQ(store()->GetCoin(), 100);
    Run(w, 60);
    EXPECT_EQ(w.mostInFlight, 0);
    EXPECT_EQ(Count("sounds/coin.ogg"), 0);
}

TEST_F(CoinAreaTest, TwoGrantsCloseTogetherEachCountAndBothStreamsFly) {
    Open();
    CoinWatch w(coinArea()->object());
    coinArea()->AddCoinAndApply(20, kFrom, false);
    // At 0.1 s the first count is still running, so the second grant has to take over from it.
    Run(w, 6); // 0.1 s
    coinArea()->AddCoinAndApply(3, kFrom, false);
    EXPECT_EQ(store()->GetCoin(), 123);
    // The second stream's first coin also leaves with its grant, before the next frame.
    w.Observe(rt().time.time);
    host->Step();
    EXPECT_GE(std::stoi(Shown()), 120) << "the second count starts from the total the first stored";
    Run(w, 120);
    EXPECT_EQ(Shown(), "123");
    EXPECT_EQ(w.departures.size(), 20u);
    EXPECT_EQ(w.flights.size(), 20u);
    EXPECT_GT(w.mostInFlight, 10) << "the pool grew for the overlap";
    EXPECT_EQ(Count("sounds/coin.ogg"), 2);
}

TEST_F(CoinAreaTest, APoolOfOneCoinStillFindsOneForASecondGrant) {
    Options o;
    // After 6 frames the only coin is still in the air, so the second grant gets one only if the
    // pool makes more.
    o.coinCnt = 1;
    Open(o);
    CoinWatch w(coinArea()->object());
    coinArea()->AddCoinAndApply(3, kFrom, false);
    Run(w, 6);
    coinArea()->AddCoinAndApply(3, kFrom, false);
    w.Observe(rt().time.time);
    EXPECT_EQ(w.mostInFlight, 2);
    Run(w, 60);
    EXPECT_EQ(w.flights.size(), 2u);
}

TEST_F(CoinAreaTest, ALiftedGrantReturnsWhenItsFirstCoinLands) {
    Open();
    Object* area = coinArea()->object();
    const int placeIdx = area->GetSiblingIndex();
    // Lifting changes the area's parent. The pixel position is kept to check that nothing moves on
    // the screen, either on the way up or on the way back.
    const Vec2 placePx = area->rect().PixelPosition();
    coinArea()->SetAsLastSibling(false);
    EXPECT_TRUE(Lifted());
    EXPECT_EQ(area->GetSiblingIndex(), screen->object()->childCount() - 1) << "drawn above the popups";
    EXPECT_FALSE(coinArea()->isShopPopupOn) << "the reward keeps the shop button";
    EXPECT_NEAR(area->rect().PixelPosition().x, placePx.x, 0.01);
    EXPECT_NEAR(area->rect().PixelPosition().y, placePx.y, 0.01);

    coinArea()->AddCoinAndApply(60, kFrom, true);
    // 53 and 55 frames, about 0.88 s and 0.92 s, lie on either side of the first landing.
    host->Step(53);
    EXPECT_TRUE(Lifted()) << "still up while the first coin flies";
    host->Step(2);
    EXPECT_FALSE(Lifted());
    EXPECT_EQ(area->parent(), screen->header.get());
    EXPECT_EQ(area->GetSiblingIndex(), placeIdx);
    EXPECT_NEAR(area->rect().PixelPosition().x, placePx.x, 0.01);
    EXPECT_NEAR(area->rect().PixelPosition().y, placePx.y, 0.01);
}

TEST_F(CoinAreaTest, ThePlusButtonIsIgnoredWhileACoinPopupHasLiftedTheArea) {
    Open();
    Object* plus = coinArea()->object()->Find("CoinPlus");
    Tap(plus);
    EXPECT_EQ(popups()->popupStack(), (std::vector<PopupType>{PopupType::ShopPopup}));
    EXPECT_TRUE(Lifted());
    EXPECT_TRUE(coinArea()->isShopPopupOn);
    // Taken after the shop has opened, so the sound of the first tap is not counted against the
    // second.
    const int touches = Count("sounds/touch.ogg");
    Tap(plus); // the area stands above the shop, so the tap reaches it
    EXPECT_EQ(popups()->popupStack().size(), 1u);
    EXPECT_EQ(Count("sounds/touch.ogg"), touches) << "no sound either";

    Tap(FindIn(PopupType::ShopPopup, "CloseButton"));
    EXPECT_TRUE(popups()->popupStack().empty());
    EXPECT_FALSE(Lifted());
    EXPECT_FALSE(coinArea()->isShopPopupOn);
    Tap(plus);
    EXPECT_EQ(popups()->popupStack().size(), 1u) << "after it closes the shop opens again";
}

TEST_F(CoinAreaTest, TheTintFollowsTheStageTheme) {
    Open();
    for (int stage : {0, 1, 2, 4}) {
        coinArea()->ChangeShadowColor(stage);
        StageTheme t = GameColor::GetTheme(stage);
        EXPECT_EQ(coinArea()->coinShadow->color, t.coinShadow) << stage;
        EXPECT_EQ(coinArea()->coinPlus->color, (*t.buttons)[0]) << stage;
    }
    // The stored count changes without the area knowing. UpdateCoinDataByCT takes it over, and the
    // text shows it at once, with no frame run.
    store()->SetCoin(777);
    coinArea()->UpdateCoinDataByCT();
    EXPECT_EQ(Shown(), "777");
    EXPECT_EQ(coinArea()->currCoin(), 777);
}

TEST_F(CoinAreaTest, CoinArithmeticStaysWithinWhatAPlayerCanHold) {
    struct Case {
        int start, add, want;
    };
    // 2147483647 is the largest 32-bit int, so adding 20 to it unchecked would overflow.
    // 99,999,990 + 40 would pass the limit by 30 and stops at it, and 30 - 60 stops at 0 instead
    // of going to -30.
    const Case cases[] = {
        {2147483647, 20, 100'000'000}, // a count past the limit (an old or edited file) comes back to it
        {99'999'990, 40, 100'000'000},
        {30, -60, 0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        store()->SetCoin(c.start);
        // Makes the area take over the count just stored. A grant works from the total the area
        // holds, which would otherwise be the one left by the row before.
        coinArea()->InitCoinArea(0);
        CoinWatch w(coinArea()->object());
        coinArea()->AddCoinAndApply(c.add, kFrom, false);
        EXPECT_EQ(store()->GetCoin(), c.want);
        EXPECT_EQ(coinArea()->currCoin(), c.want);
        Run(w, 30);
        EXPECT_EQ(Shown(), std::to_string(c.want));
    }
}
