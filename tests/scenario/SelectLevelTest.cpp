// The level select on a phone: the tower's buttons and labels from the stored progress, where the
// content scrolls to, the clouds, the free-coin offer, the way into a level and the narrow layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Scenario.h"
#include "ScreenPicture.h"
#include "TallStageContent.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "levelselect/Brimvale.h"
#include "levelselect/SelectLevelController.h"
#include "levelselect/SelectLevelScreen.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/storage/DateTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
// A phone at the stage select, ready to open the level select at any progress.
struct LevelSelect {
    explicit LevelSelect(const std::string& lang = "en-US", int w = 1080, int h = 1920,
                         const std::string& content = BV_SOURCE_DIR "/content") {
        host = std::make_unique<HeadlessHost>(PhoneOptions(lang, data.path, w, h, content), BootGame);
        host->Step(2);
        for (const char* b : {"KoreanButton", "JapaneseButton"})
            if (Object* obj = rt().FindObject(b)) host->Tap(obj);
        host->StepUntil([&] { return Screen() == "SelectStage"; }, 5);
    }
    Runtime& rt() { return host->runtime(); }
    const std::string& Screen() { return rt().screens.currentScreen(); }
    GameContext& Game() { return GameContext::Of(rt()); }
    PlayerPrefsManager& Store() { return Game().store; }
    ScreenFlow& Flow() { return Game().Get<ScreenFlow>(); }

    // Opens the level select on stage `stage` at level `level`, with the challenging level `challenging`.
    Brimvale* Open(int stage, int level, StageLevel challenging) {
        Store().SetLastStageLevel(challenging.stageIdx, challenging.levelIdx);
        Flow().ToLevelSelect({stage, level});
        host->Step(2);
        return rt().FindComponent<Brimvale>();
    }
    float ContentY(Brimvale* b) { return b->levelScrollContent->rect().anchoredPosition.y; }
    // Writes a picture of the screen when BV_SCREENSHOT_DIR names a folder.
    void Picture(const std::string& name) {
        if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir)
            host->Screenshot(std::string(dir) + "/" + name + ".png");
    }
    // A picture of the screen as written to BV_SCREENSHOT_DIR (or a folder of the test's own), read back.
    ScreenPicture Photograph(const std::string& name) {
        const char* dir = std::getenv("BV_SCREENSHOT_DIR");
        const std::string path = (dir && *dir ? std::string(dir) : shots.path) + "/" + name + ".png";
        EXPECT_TRUE(host->Screenshot(path)) << path;
        return ScreenPicture(path);
    }

    TempDir data, shots;
    std::unique_ptr<HeadlessHost> host;
};

const char* Name(ButtonType t) {
    return t == ButtonType::Cleard ? "Cleard" : t == ButtonType::Challanging ? "Challanging" : "Locked";
}
} // namespace

TEST(SelectLevel, ButtonsAndLabelsFollowTheChallengingLevel) {
    LevelSelect g;
    // The colour a played level's label keeps: the label template's own.
    Object* probe = g.rt().resources.Instantiate("LevelLabel");
    const Color templateColour = probe->GetComponent<Text>()->color;
    g.rt().Destroy(probe);

    struct Case {
        const char* what;
        int stage, level;
        StageLevel challenging;
        std::function<ButtonType(int)> expected;
        float contentY;
    };
    const Case cases[] = {
        {"the challenging stage",
         2,
         5,
         {2, 5},
         [](int i) {
             return i < 5 ? ButtonType::Cleard : i == 5 ? ButtonType::Challanging : ButtonType::Locked;
         },
         -500},
        {"a passed stage", 1, 3, {2, 5}, [](int) { return ButtonType::Cleard; }, 0},
        {"a stage not reached yet", 3, 0, {2, 5}, [](int) { return ButtonType::Locked; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Brimvale* tower = g.Open(c.stage, c.level, c.challenging);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->object()->name, "Stage" + std::to_string(c.stage + 1) + "_new");
        const StageTheme theme = GameColor::GetTheme(c.stage);
        // The screen's own coins, started with it: the stored count in the stage's tint.
        const CoinArea& coins = *g.rt().FindComponent<CoinArea>();
        EXPECT_EQ(coins.coinText->text, std::to_string(g.Store().GetCoin()));
        EXPECT_EQ(coins.coinShadow->color, theme.coinShadow);
        const int count = g.Game().stageMaps.GetStageLevelCount(c.stage);
        const auto& buttons = tower->levelButtons();
        const auto& labels = tower->levelLabels();
        ASSERT_GT(count, 6);
        ASSERT_EQ(int(buttons.size()), count);
        ASSERT_EQ(int(labels.size()), count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("level index " + std::to_string(i));
            LevelButton* b = buttons[i].get();
            const ButtonType want = c.expected(i);
            const bool open = want != ButtonType::Locked;
            EXPECT_STREQ(Name(b->buttonType()), Name(want));
            EXPECT_EQ(b->myLvIndex, i);
            EXPECT_EQ(b->object()->parent()->name, "ButtonRoot");
            EXPECT_EQ(b->rect().anchoredPosition, (Vec2{0, 55.f + 100.f * i}));
            EXPECT_EQ(b->buttonBg->color, (*theme.lvButtons)[open ? 0 : 1]);
            EXPECT_EQ(b->levelText->color, open ? Color::White() : theme.lvButtonDisableText);
            EXPECT_EQ(b->levelText->text, "Level " + std::to_string(i + 1));
            EXPECT_EQ(b->lvButton->interactable, open);
            EXPECT_EQ(b->startIcon->activeSelf(), want == ButtonType::Challanging);
            Text* label = labels[i].get();
            EXPECT_EQ(label->text, "Level " + std::to_string(i + 1));
            EXPECT_EQ(label->rect().anchoredPosition, (Vec2{0, 55.f + 100.f * i}));
            const bool playedHere = c.stage == c.challenging.stageIdx && i < c.challenging.levelIdx;
            EXPECT_EQ(label->color, !open        ? theme.lvButtonDisableText
                                    : playedHere ? templateColour
                                                 : Color::White());
        }
        EXPECT_FLOAT_EQ(g.ContentY(tower), c.contentY);
        EXPECT_EQ(tower->rect().anchoredPosition, (Vec2{0, 10}));
        EXPECT_EQ(tower->object()->parent()->name, "Canvas");
    }
    g.Picture("level_select_en_mid");
}

// The title names the stage as the stage select does: big stages count from 1 again, with "big" in
// the name since no badge stands beside it.
TEST(SelectLevel, TheTitleNamesTheStageAsTheStageSelectDoes) {
    const struct {
        const char* lang;
        int stage;
        const char* title;
    } cases[] = {
        {"en-US", 0, "Stage 1"},      {"en-US", 9, "Stage 10"},   {"en-US", 10, "Big Stage 1"},
        {"en-US", 11, "Big Stage 2"}, {"zh-Hant", 11, "第2大章"}, {"zh-Hans", 2, "第3章"},
    };
    for (const auto& c : cases) {
        LevelSelect g(c.lang);
        g.Open(c.stage, 0, {c.stage, 0});
        auto* ctl = g.rt().FindComponent<SelectLevelController>();
        ASSERT_NE(ctl, nullptr) << c.lang;
        EXPECT_EQ(ctl->stageText->text, c.title) << c.lang << " stage index " << c.stage;
    }
}

TEST(SelectLevel, ContentScrollsToTheLevelAndStopsAtTheTowersEnd) {
    // The shipped towers are shorter than the far cases need (stage 3 has 32 levels, stage 12 has
    // 80): these run on the shipped levels repeated to 45 and 100.
    TallStageContent content({{2, 45}, {11, 100}});
    LevelSelect g("en-US", 1080, 1920, content.root.string());
    struct Case {
        int stage, level;
        StageLevel challenging;
        float contentY;
    } cases[] = {
        {11, 95, {11, 95}, -9200}, {11, 50, {11, 50}, -5000}, {11, 99, {11, 99}, -9200},
        {2, 40, {2, 40}, -3200},   {2, 12, {2, 12}, -1200},   {2, 0, {2, 0}, 0},
        {2, 40, {3, 0}, 0},        {11, 95, {10, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " level " + std::to_string(c.level));
        Brimvale* tower = g.Open(c.stage, c.level, c.challenging);
        ASSERT_NE(tower, nullptr);
        EXPECT_FLOAT_EQ(g.ContentY(tower), c.contentY);
        // The tower is tall enough for the place: the scroll area does not pull the content back.
        g.host->StepSeconds(1);
        EXPECT_FLOAT_EQ(g.ContentY(tower), c.contentY);
        // And the challenging level's button is on screen.
        if (c.challenging.stageIdx == c.stage) {
            const Vec2 at = HeadlessHost::CenterOf(tower->levelButtons()[c.challenging.levelIdx]->object());
            EXPECT_GT(at.y, 0);
            EXPECT_LT(at.y, 1920);
        }
    }
}

TEST(SelectLevel, ADragAnywhereScrollsTheTowerUp) {
    LevelSelect g;
    Brimvale* tower = g.Open(0, 0, {0, 0});
    ASSERT_NE(tower, nullptr);
    // From the open sky beside the tower (no button there), the finger moves down the screen.
    g.host->Drag({120, 1500}, {120, 500}, 12);
    g.host->StepSeconds(0.5f);
    EXPECT_LT(g.ContentY(tower), -500);
    EXPECT_EQ(g.Screen(), "SelectLevel");
}

TEST(SelectLevel, TheLastShippedLevelScrollsIntoViewAndStays) {
    LevelSelect g;
    for (int stage = 0; stage < 12; ++stage) {
        const int last = g.Game().stageMaps.GetStageLevelCount(stage) - 1;
        SCOPED_TRACE("stage " + std::to_string(stage) + " level " + std::to_string(last));
        Brimvale* tower = g.Open(stage, last, {stage, last});
        ASSERT_NE(tower, nullptr);
        g.host->StepSeconds(1);
        EXPECT_FLOAT_EQ(g.ContentY(tower), Brimvale::ScrollFor(stage, last));
        const Vec2 at = HeadlessHost::CenterOf(tower->levelButtons()[last]->object());
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, 1920);
    }
}

TEST(SelectLevel, TheFreeCoinOfferComesOnTheSecondVisitThenOnceADayWithAVideo) {
    struct Case {
        const char* what;
        int visits;
        int64_t offeredSecondsAgo; // < 0: never offered
        bool videoReady;
        bool capped; // the doubled-reward placement
        bool shown;
        int visitsAfter;
    } cases[] = {
        {"first visit", 1, -1, true, false, false, 1},
        {"second visit", 2, -1, true, false, true, 3},
        {"second visit, no video", 2, -1, false, true, true, 3},
        {"an hour after the offer", 3, 3600, true, false, false, 3},
        {"exactly a day after", 3, 86400, true, false, false, 3},
        {"a day and a second after, a video ready", 3, 86401, true, false, true, 3},
        {"a day and a second after, no video", 3, 86401, false, false, false, 3},
        {"a day and a second after, capped", 3, 86401, true, true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSelect g;
        g.host->ads().SetAvailable(c.videoReady);
        g.host->ads().SetCapped("GetCoinRewardVideox3", c.capped);
        g.Store().SetVisitedSelectLevel(c.visits, false);
        // The store's clock stands still, so "a day" is exact to the second.
        const DateTime now = DateTime::NowLocal();
        g.Store().SetClock([now] { return now; });
        if (c.offeredSecondsAgo >= 0) g.Store().SetCoinAdDateTime(now.AddSeconds(-c.offeredSecondsAgo));
        g.Open(0, 0, {0, 0});
        const auto& shown = g.Game().popups.popupStack();
        EXPECT_EQ(!shown.empty() && shown.back() == PopupType::CoinAdPopup, c.shown);
        EXPECT_EQ(g.Store().GetVisitedSelectLevel(), c.visitsAfter);
        if (c.shown) {
            EXPECT_EQ(g.Store().GetCoinAdDateTime().ToUnixSeconds(), now.ToUnixSeconds());
        } else if (c.offeredSecondsAgo >= 0) {
            EXPECT_EQ(g.Store().GetCoinAdDateTime().ToUnixSeconds(),
                      now.ToUnixSeconds() - c.offeredSecondsAgo)
                << "the stored time stays when nothing is offered";
        }
        if (c.visits == 2 && c.videoReady) g.Picture("level_select_en_coin_offer");
    }
}

TEST(SelectLevel, CloudsDriftOffTheFarSideAndStartOver) {
    LevelSelect g;
    Brimvale* tower = g.Open(0, 0, {0, 0});
    ASSERT_NE(tower, nullptr);
    ASSERT_GE(tower->clouds.size(), 2u);
    // The tower starts its clouds: whole seconds from 7 to 11, each later than the one before.
    for (size_t k = 0; k < tower->clouds.size(); ++k) {
        Cloud* c = tower->clouds[k].get();
        EXPECT_EQ(c->moveTime, std::floor(c->moveTime));
        EXPECT_GE(c->moveTime, 7);
        EXPECT_LE(c->moveTime, 11);
        EXPECT_GE(c->delayTime, 1.f * k);
        EXPECT_LE(c->delayTime, 1.5f * k);
    }
    struct Case {
        float startX, endX;
        bool toRight;
    } cases[] = {{-100, 550, true}, {0, -550, false}, {200, -550, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        Cloud* cloud = tower->clouds[1].get();
        cloud->ReleaseCloud();
        cloud->rect().SetLocalPosition({c.startX, 77, 0});
        cloud->InitCloud(2, 0.5f);
        EXPECT_EQ(cloud->toRight, c.toRight);
        EXPECT_EQ(cloud->startPos, (Vec2{c.startX, 77}));
        EXPECT_EQ(cloud->endPos, (Vec2{c.endX, 77}));
        cloud->StartCloud();
        auto x = [&] { return cloud->rect().localPosition().x; };
        g.host->StepSeconds(0.4f);
        EXPECT_FLOAT_EQ(x(), c.startX) << "it waits first";
        g.host->StepSeconds(1.1f); // half way through the pass
        EXPECT_NEAR(x(), (c.startX + c.endX) / 2, 12);
        EXPECT_FLOAT_EQ(cloud->rect().localPosition().y, 77);
        g.host->StepSeconds(1.3f);
        EXPECT_FLOAT_EQ(x(), c.startX) << "the pass ended at the far side and it starts over";
        cloud->ReleaseCloud();
        const float stopped = x();
        g.host->StepSeconds(1);
        EXPECT_FLOAT_EQ(x(), stopped);
    }
}

TEST(SelectLevel, AnOpenLevelOpensTheGameALockedOneDoesNothing) {
    struct Case {
        int levelIdx;
        bool opens;
    } cases[] = {{2, true}, {5, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIdx);
        LevelSelect g;
        Brimvale* tower = g.Open(1, 5, {1, 5});
        ASSERT_NE(tower, nullptr);
        const size_t sounds = g.host->audio().events.size();
        g.host->Tap(g.rt().FindObject(Brimvale::ButtonName(c.levelIdx)));
        g.host->Step(2);
        EXPECT_EQ(g.Screen(), c.opens ? "InGame" : "SelectLevel");
        if (c.opens) {
            EXPECT_EQ(g.Flow().Place().levelIdx, c.levelIdx);
            EXPECT_EQ(g.host->audio().events.back().what, "effect:sounds/touch.ogg");
        } else {
            EXPECT_EQ(g.Flow().Place().levelIdx, 5);
            EXPECT_EQ(g.host->audio().events.size(), sounds) << "a locked level is silent";
        }
    }
}

TEST(SelectLevel, BackFromALevelOpensItsStageAgainScrolledToIt) {
    // The level travels with each move: a level button opens the game at its level, and the game's
    // back key opens the level select of that stage again, scrolled to the level just played.
    LevelSelect g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    Brimvale* tower = g.Open(0, 20, {0, 20});
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(Brimvale::ScrollFor(0, 18), Brimvale::ScrollFor(0, 20));
    EXPECT_FLOAT_EQ(g.ContentY(tower), Brimvale::ScrollFor(0, 20));
    g.host->Tap(g.rt().FindObject(Brimvale::ButtonName(18)));
    ASSERT_TRUE(g.host->StepUntil([&] { return g.Screen() == "InGame"; }, 1));
    EXPECT_EQ(g.Flow().Place(), (StageLevel{0, 18}));
    g.host->StepSeconds(0.5f);
    g.host->PressBack();
    ASSERT_TRUE(g.host->StepUntil([&] { return g.Screen() == "SelectLevel"; }, 1));
    g.host->Step(2);
    tower = g.rt().FindComponent<Brimvale>();
    ASSERT_NE(tower, nullptr);
    EXPECT_FLOAT_EQ(g.ContentY(tower), Brimvale::ScrollFor(0, 18));
}

TEST(SelectLevel, TheBackKeyReturnsToTheStageSelectWithTheTouchSound) {
    LevelSelect g;
    g.Open(0, 0, {0, 0});
    g.host->PressBack();
    ASSERT_TRUE(g.host->StepUntil([&] { return g.Screen() == "SelectStage"; }, 1));
    bool touched = false;
    for (const auto& e : g.host->audio().events)
        touched |= e.what == "effect:sounds/touch.ogg";
    EXPECT_TRUE(touched);
}

TEST(SelectLevel, NarrowScreensBlendTheCanvasAndShrinkTheBackdrop) {
    struct Case {
        int w, h;
        float blend;
        bool narrow;
    } cases[] = {
        {1080, 1920, 1, false}, {1080, 2340, 0.66f, true}, {1080, 2400, 0.66f, true}, {1536, 2048, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LevelSelect g("en-US", c.w, c.h);
        Brimvale* tower = g.Open(0, 0, {0, 0});
        ASSERT_NE(tower, nullptr);
        auto* screen = g.rt().FindComponent<SelectLevelController>();
        EXPECT_FLOAT_EQ(screen->object()->GetComponent<CanvasScaler>()->matchWidthOrHeight, c.blend);
        const Vec2 size = tower->bgImgTrs->rect().sizeDelta;
        ASSERT_NE(g.rt().sprites, nullptr);
        const Vec2 native = g.rt().sprites->NaturalSize("art/level/backdrop.svg");
        if (c.narrow) {
            EXPECT_FLOAT_EQ(size.x, native.x * 0.69f);
            EXPECT_FLOAT_EQ(size.y, native.y * 0.66f);
        } else {
            const float w = float(GameUtil::GetNormalizedWidth(g.rt().device));
            EXPECT_FLOAT_EQ(size.x, w);
            EXPECT_FLOAT_EQ(size.y, native.y * w / native.x);
        }
        // Both the scroll view and the top layer stand clear of a notched phone's home bar.
        for (const char* name : {"LevelScrollView", "Top"}) {
            Object* o = tower->object()->FindDeep(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_FLOAT_EQ(o->rect().anchoredPosition.y, GameUtil::IsIphoneX(g.rt().device) ? 62.f : 0.f)
                << name;
        }
        g.Picture("level_select_" + std::to_string(c.w) + "x" + std::to_string(c.h));
    }
}

TEST(SelectLevel, EveryStageOfEveryLanguageHasATower) {
    LevelSelect g;
    for (CountryType ct : kContentLanguages) {
        SCOPED_TRACE(CountryTypeName(ct));
        const int stages = g.Game().stageMaps.GetStageCnt(ct);
        EXPECT_LE(stages, kStageTowerCount);
        for (int s = 0; s < stages; ++s)
            EXPECT_TRUE(g.rt().resources.Has(SelectLevelController::TowerTemplate(s))) << s;
    }
    EXPECT_EQ(SelectLevelController::TowerTemplate(0), "Stages/Stage1_new");
}

// Pictures of a stage's level select at its start, in the middle, passed and on a tall tower, in English and
// Korean: the level to play and the one above it are drawn where the layout puts them, in the colours of
// their state; scrolled to the top, the stage's building shows against the sky.
TEST(SelectLevel, Pictures) {
    for (const char* lang : {"en-US", "ko-KR"}) {
        LevelSelect g(lang);
        const std::string tag = std::string(lang).substr(0, 2);
        struct Shot {
            const char* name;
            int stage, level;
            StageLevel challenging;
        } shots[] = {{"start", 0, 0, {0, 0}},
                     {"mid", 1, 14, {1, 14}},
                     {"passed", 2, 0, {4, 3}},
                     {"tall", 11, 40, {11, 40}}};
        for (const Shot& s : shots) {
            SCOPED_TRACE(tag + " " + s.name);
            Brimvale* tower = g.Open(s.stage, s.level, s.challenging);
            g.host->StepSeconds(1.5f);
            const ScreenPicture p = g.Photograph("level_select_" + tag + "_" + s.name);
            ASSERT_TRUE(p.ShowsAScreenOf(1080, 1920));
            const auto& lv = *GameColor::GetTheme(s.stage).lvButtons;
            for (int i : {s.level, s.level + 1}) {
                const LevelButton& b = *tower->levelButtons().at(size_t(i));
                EXPECT_EQ(p.CommonColour(b.buttonBg->rect().PixelRect()),
                          ScreenPicture::Opaque(lv[b.buttonType() == ButtonType::Locked ? 1 : 0]))
                    << "the " << Name(b.buttonType()) << " button of level index " << i;
            }
        }
        // Scrolled up to the stage's building.
        for (int stage : {0, 1, 2, 5, 10, 11}) {
            SCOPED_TRACE(tag + " top of stage index " + std::to_string(stage));
            Brimvale* t = g.Open(stage, 0, {stage + 1, 0});
            Object* content = t->levelScrollContent.get();
            const float end = content->rect().Size().y - content->parent()->rect().Size().y;
            content->rect().anchoredPosition = {0, -end};
            g.host->StepSeconds(0.5f);
            const ScreenPicture p = g.Photograph("level_select_" + tag + "_top_" + std::to_string(stage + 1));
            ASSERT_TRUE(p.ShowsAScreenOf(1080, 1920));
            Object* crown = g.rt().FindObject("Crown");
            ASSERT_NE(crown, nullptr);
            const Rect r = crown->rect().PixelRect();
            ASSERT_TRUE(r.y >= 0 && r.y + r.h / 2 < 1920) << "the building's lower half is on the screen";
            // Its middle is drawn over the sky, which is one colour across the screen at any height.
            const ScreenPicture::Pixel middle =
                p.CommonColour({r.x + r.w * 0.4f, r.y + r.h * 0.4f, r.w * 0.2f, r.h * 0.2f});
            const int y = int(r.y + r.h / 2);
            EXPECT_NE(middle, p.At(2, y));
            EXPECT_NE(middle, p.At(p.width() - 3, y));
        }
    }
}

// Where frames are shown as they are drawn, the level select's first picture waits, with the game,
// until its texts and sprites are made: it shows the screen after its first frame as a run that
// waits for every raster settles on, with nothing missing or standing in.
TEST(SelectLevel, WhereFramesAreShownTheFirstPictureWaitsUntilItIsWhole) {
    auto firstPicture = [](bool shown, int* held) {
        TempDir data;
        HostOptions o = PhoneOptions("en-US", data.path);
        o.frameStats = shown;
        HeadlessHost host(o, BootGame);
        Runtime& rt = host.runtime();
        // However slow the machine: a held picture that gave up would differ by chance, not by fault.
        rt.prepareMaxFrames = 10'000;
        EXPECT_TRUE(host.StepUntil([&] { return rt.screens.currentScreen() == "SelectStage"; }, 10));
        host.StepSeconds(1);
        GameContext::Of(rt).Get<ScreenFlow>().ToLevelSelect({0, 0});
        host.Step(); // loads it at its end
        EXPECT_EQ(rt.screens.currentScreen(), "SelectLevel");
        const int64_t loaded = rt.time.frameCount;
        host.Step();
        *held = 0;
        if (shown) {
            for (; !rt.frameDrawn() && *held < rt.prepareMaxFrames; ++*held)
                host.Step();
        } else {
            for (int i = 0; i < 4; ++i) // until every size has been asked for often enough to be made
                host.Render();
        }
        EXPECT_EQ(rt.time.frameCount, loaded + 1) << "the game waited with the picture";
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(host.renderer().ReadPixels(px, w, h));
        return px;
    };
    int held = 0, unused = 0;
    const std::vector<uint32_t> settled = firstPicture(false, &unused), shown = firstPicture(true, &held);
    EXPECT_GE(held, 2) << "held while its rasters were asked for and made";
    ASSERT_EQ(shown.size(), settled.size());
    size_t differ = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differ += shown[i] != settled[i];
    EXPECT_EQ(differ, 0u);
}
