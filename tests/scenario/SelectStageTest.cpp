// The stage selection as a player meets it: which circles are open, the strip's taps, drags and
// arrows through the real pointer, the start button's two states, titles, progress and spacing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "Scenario.h"
#include "ScreenPicture.h"
#include "cloud/CloudServiceManager.h"
#include "frame/GameColor.h"
#include "frame/ScreenFlow.h"
#include "gameui/BasePopup.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"
#include "stageselect/SelectStageController.h"
#include "stageselect/StageInfoView.h"
#include "stageselect/StageScrollView.h"

namespace {
// The shipped English content: twelve stages, so thirteen circles.
constexpr int kStages = 12;

// The whole game on a phone, at the stage selection with nothing shown over it.
struct Hub {
    // Starts the game in an empty folder, answers the first start's language question if it is
    // shown, waits up to five seconds for the stage selection and then clears its popups. The
    // check is an EXPECT because gtest's fatal assertions return from the function and so cannot
    // be used in a constructor.
    explicit Hub(const std::string& lang = "en-US", int w = 1080, int h = 1920,
                 const std::string& platform = "android") {
        host = StartOn(platform, lang, dir.path, w, h);
        host->Step(2);
        // The language buttons are not there on every start, so each is looked up and tapped only
        // when found.
        for (const char* b : {"KoreanButton", "JapaneseButton"})
            if (Object* o = rt().FindObject(b)) host->Tap(o);
        EXPECT_TRUE(host->StepUntil([&] { return Screen() == "SelectStage"; }, 5));
        CloseAll();
    }

    Runtime& rt() { return host->runtime(); }
    const std::string& Screen() { return rt().screens.currentScreen(); }
    GameContext& Game() { return GameContext::Of(rt()); }
    PlayerPrefsManager& Store() { return Game().store; }
    ScreenFlow& Flow() { return Game().Get<ScreenFlow>(); }
    // Looks the component up on each call and dereferences it unchecked, so it may only be called
    // while the stage selection is the current screen. After a start of a stage, use Screen() and
    // Flow() instead.
    StageScrollView& Strip() { return *rt().FindComponent<StageScrollView>(); }
    StageInfoView& Info() { return *rt().FindComponent<StageInfoView>(); }
    Object* Circle(int i) { return Strip().circleList.at(size_t(i)).get(); }
    Object* Play() { return rt().FindObject("playButton"); }
    Animator& Pulse() { return *Strip().startBtnAni; }

    // Popups that a first start opens on its own close with the back key, as a player does.
    void CloseAll() {
        // One step first lets a popup that the screen has just asked for reach the stack. The
        // stack is then checked before each press, because on a phone a back key with nothing open
        // quits the game. The limit of five keeps a popup that ignores the key from hanging the
        // test.
        host->Step();
        for (int i = 0; i < 5 && !Game().popups.popupStack().empty(); ++i) {
            host->PressBack();
            host->StepSeconds(0.3f);
        }
    }
    // A new visit of the stage selection with this challenging level stored.
    void Reopen(StageLevel at) {
        // The level must be stored before the visit begins, since the screen picks its selected
        // circle and the open stages from the stored value as it opens.
        Store().SetLastStageLevel(at.stageIdx, at.levelIdx);
        Flow().BackToStageSelect();
        host->Step(2);
    }
    // Screen pixels of one canvas unit.
    float Unit() { return Strip().object()->rect().WorldMatrix().ScaleX(); }
    // This is measured at the moment of the call. The circle moves with the strip, so a gesture
    // has to read it once before pressing and work from that fixed point.
    Vec2 Middle() { return host->CenterOf(Circle(Strip().GetStageIdx())); }
    // Lets a glide end (the screen may have gone on meanwhile).
    void Settle() {
        // The component is looked up here with a null check, not through Strip(), because a tap
        // may already have led to another screen. The extra 0.1 seconds puts the last step past
        // the end of the glide.
        auto* sv = rt().FindComponent<StageScrollView>();
        host->StepSeconds((sv ? sv->snapTime : 0.f) + 0.1f);
    }
    // A finger on the selected circle: down, past the point where the strip starts to follow,
    // then `dx` units further (so the strip moves by exactly `dx`), and up there.
    void DragBy(float dx) {
        const Vec2 from = Middle();
        // The first 12 units go in the direction of the drag and are used up before the strip
        // follows. With dx = -28 the finger goes to -12 and then to -40 units, and the strip moves
        // by -28.
        const Vec2 start = from + Vec2{(dx < 0 ? -12.f : 12.f) * Unit(), 0};
        host->SetPointer(from, true);
        host->Step();
        // Each position is held for a frame of its own, so the game sees the start of the drag at
        // this point and not one jump from the press to the end.
        host->SetPointer(start, true);
        host->Step();
        host->SetPointer(start + Vec2{dx * Unit(), 0}, true);
        host->Step();
        // The finger is lifted exactly where it last was, so the release adds no distance of its
        // own.
        host->SetPointer(start + Vec2{dx * Unit(), 0}, false);
        host->Step();
    }
    // A press and a release `offset` units away, with the pointer moving in between.
    void PressRelease(Vec2 offset) {
        // The offset is in canvas units on both axes and is scaled to pixels here, which keeps the
        // tap limit the same on every screen size. An offset of {0, 0} is a plain tap.
        const Vec2 at = Middle(), to = at + offset * Unit();
        host->SetPointer(at, true);
        host->Step();
        host->SetPointer(to, true);
        host->Step();
        host->SetPointer(to, false);
        host->Step();
    }
    void Picture(const std::string& name) {
        if (const char* d = std::getenv("BV_SCREENSHOT_DIR"); d && *d)
            host->Screenshot(std::string(d) + "/" + name + ".png");
    }
    // A picture of the screen as written to BV_SCREENSHOT_DIR (or a folder of the test's own), read back.
    ScreenPicture Photograph(const std::string& name) {
        // An empty variable counts as unset. The fallback is a folder apart from `dir`, where the
        // game was started, so pictures do not mix with its files.
        const char* d = std::getenv("BV_SCREENSHOT_DIR");
        const std::string path = (d && *d ? std::string(d) : shots.path) + "/" + name + ".png";
        EXPECT_TRUE(host->Screenshot(path)) << path;
        return ScreenPicture(path);
    }

    // The folders are declared before the host because members are destroyed in reverse order: the
    // game goes first, while the folder it was started in still exists.
    TempDir dir, shots;
    std::unique_ptr<HeadlessHost> host;
};

// Compares all four channels, alpha included. The tolerance of 0.002 is about half of one 8-bit
// step (1/255 is roughly 0.0039), so it absorbs float rounding but not a visibly different colour.
bool Near(Color a, Color b) {
    auto close = [](float x, float y) { return std::abs(x - y) < 0.002f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// What the start button must show for a stage: open in the theme's button colour with a white
// label and the pulse, or closed in the theme's disabled colours and still.
void ExpectStartButton(Hub& h, int idx, bool open) {
    // Runs the game on for 30 frames, so call it only when the strip is at rest and no later check
    // depends on the exact moment. In the disabled colours, entry 0 is the button and entry 1 its
    // label.
    StageTheme theme = GameColor::GetTheme(idx);
    auto& sv = h.Strip();
    EXPECT_TRUE(Near(sv.startButton->color, open ? (*theme.buttons)[0] : (*theme.startBtnDisable)[0])) << idx;
    EXPECT_TRUE(Near(sv.startText->color, open ? Color::White() : (*theme.startBtnDisable)[1])) << idx;
    EXPECT_EQ(h.Pulse().enabled(), open) << idx;
    // The pulse beats within half a second; a closed button stays at rest.
    float largest = 0;
    // The scale swings during the pulse, so a single reading could catch it at rest. The largest
    // value over all the frames shows whether it ever beat.
    for (int f = 0; f < 30; ++f) {
        h.host->Step();
        largest = std::max(largest, h.Play()->rect().localScale.x);
    }
    // A pulsing button has to grow visibly, by more than 2 %. A closed one must be exactly 1,
    // which also fails if a stopped pulse leaves the button partly enlarged.
    if (open)
        EXPECT_GT(largest, 1.02f) << idx;
    else
        EXPECT_EQ(largest, 1.f) << idx;
}
} // namespace

// With stage 3 stored, circles 0 to 3 are open, 4 to 11 carry the lock, and 12 carries the
// coming-soon mark instead of a lock.
TEST(SelectStage, CirclesOpenUpToTheChallengingStageThenLockThenComingSoon) {
    Hub h;
    h.Reopen({3, 5});
    auto& sv = h.Strip();
    ASSERT_EQ(sv.circleList.size(), size_t(kStages + 1));
    for (int i = 0; i <= kStages; ++i) {
        Object* c = h.Circle(i);
        const bool comingSoon = i == kStages;
        EXPECT_EQ(c->Find("Lock")->activeSelf(), i > 3 && !comingSoon) << i;
        EXPECT_EQ(c->Find("CommingSoon")->activeSelf(), comingSoon) << i;
        // The way points divide the strip evenly from 0 to 1: circle 3 of 12 lies at 0.25 and the
        // coming-soon circle at 1.
        EXPECT_FLOAT_EQ(sv.wayPoints[size_t(i)], float(i) / kStages);
    }
    StageTheme soon = GameColor::GetTheme(kStages);
    EXPECT_TRUE(Near(h.Circle(kStages)->GetComponent<Image>()->color, (*soon.buttons)[0]));
    Text* soonText = h.Circle(kStages)->FindDeep("Text")->GetComponent<Text>();
    EXPECT_TRUE(Near(soonText->color, (*soon.startBtnDisable)[1]));
    EXPECT_EQ(soonText->text, "Coming Soon");

    // It opens at the challenging stage, selected and open, in that stage's colours.
    EXPECT_EQ(sv.GetStageIdx(), 3);
    EXPECT_EQ(sv.currIdx, 3);
    EXPECT_EQ(h.Flow().Place(), (StageLevel{3, 5}));
    // The strip moves left to show later stages, so its position is negative: with a spacing of
    // 360 units, stage 3 rests at -1080.
    EXPECT_FLOAT_EQ(sv.content->rect().anchoredPosition.x, -3 * sv.stageImgSpace);
    EXPECT_NEAR(h.Middle().x, h.rt().device.screenWidth / 2.f, 1) << "the selected circle is centred";
    EXPECT_FLOAT_EQ(h.Circle(3)->rect().localScale.x, 1);
    EXPECT_FLOAT_EQ(h.Circle(2)->rect().localScale.x, sv.circleDefaultScaler);
    EXPECT_TRUE(Near(sv.cam->color, GameColor::GetTheme(3).bg));
    ExpectStartButton(h, 3, true);
}

TEST(SelectStage, AStoredStagePastTheListIsBroughtBackToIt) {
    Hub h;
    h.Reopen({20, 4});
    // Stage 20 becomes 12, the coming-soon circle, while the level index 4 is kept. The store
    // itself is corrected, not just the selection on the screen.
    EXPECT_EQ(h.Store().GetLastStageLevel(), (StageLevel{kStages, 4}));
    EXPECT_EQ(h.Flow().Place().stageIdx, kStages);
    EXPECT_EQ(h.Strip().GetStageIdx(), kStages);
}

// Only stages up to 3 are open, so one step to the right selects the first locked one. Selecting
// it is allowed and moves the flow's place; only starting it is refused.
TEST(SelectStage, ALockedStageClosesTheStartButtonAndRefusesToStart) {
    Hub h;
    h.Reopen({3, 5});
    LogCapture log;
    h.host->Tap(h.rt().FindObject("NextStageButton"));
    h.Settle();
    ASSERT_EQ(h.Strip().GetStageIdx(), 4);
    EXPECT_EQ(h.Flow().Place().stageIdx, 4) << "the selection is the current stage";
    ExpectStartButton(h, 4, false);

    h.host->Tap(h.Play());
    EXPECT_TRUE(log.Contains("LastStage is lower than currStageIdx"));
    // Without clearing, the message from the button would still be in the log and the check after
    // the tap on the strip would pass by itself.
    log.Clear();
    h.PressRelease({0, 0});
    EXPECT_TRUE(log.Contains("LastStage is lower than currStageIdx")) << "a tap on the strip asks the same";
    EXPECT_FALSE(h.Strip().isLerping) << "and no glide starts";
    // A few more frames give a screen change time to show up, in case the refusal was logged but
    // the stage was started all the same.
    h.host->Step(3);
    EXPECT_EQ(h.Screen(), "SelectStage");
    EXPECT_EQ(h.Strip().GetStageIdx(), 4);
}

TEST(SelectStage, ADragGlidesBackWithinSevenPercentOfASpacingElseMovesOn) {
    // The spacing is 360 units here, so 7 % is 25.2 units. Dragging left shows later stages.
    const struct {
        float dx;
        int expected;
    } cases[] = {{-23, 3}, {-28, 4}, {23, 3}, {28, 2}, {-200, 4}, {-560, 5}, {-1000, 6}};
    // Past the 7 % the strip goes on to the next circle in the drag's direction, however many it
    // has already passed: -560 is 1.56 spacings and ends two stages on, -1000 is 2.78 and ends
    // three on. Each case has a game of its own, so none starts from where another left off.
    for (const auto& c : cases) {
        Hub h;
        h.Reopen({3, 5});
        h.DragBy(c.dx);
        // The target is chosen on release, so GetStageIdx already gives it while the strip is
        // still moving. currIdx is checked only after the glide has ended.
        EXPECT_EQ(h.Strip().GetStageIdx(), c.expected) << c.dx;
        h.Settle();
        auto& sv = h.Strip();
        EXPECT_FALSE(sv.isLerping) << c.dx;
        EXPECT_EQ(sv.currIdx, c.expected) << c.dx;
        EXPECT_FLOAT_EQ(sv.content->rect().anchoredPosition.x, -sv.stageImgSpace * float(c.expected)) << c.dx;
        EXPECT_FLOAT_EQ(h.Circle(c.expected)->rect().localScale.x, 1) << c.dx;
        // When the strip glides back, circle 3 is itself the selected one and has full size, so
        // the check for the small size applies only if the selection moved.
        if (c.expected != 3) {
            EXPECT_FLOAT_EQ(h.Circle(3)->rect().localScale.x, sv.circleDefaultScaler) << c.dx;
        }
        EXPECT_EQ(h.Screen(), "SelectStage") << c.dx;
    }
}

// Reads the strip in the middle of a glide from -1800 to -1440 units (360 per stage), where
// position, scales and background must all lie strictly between their two ends, then cuts the
// glide short with a press.
TEST(SelectStage, AGlideBlendsColoursAndScalesAndAPressStopsItAtItsEnd) {
    Hub h;
    h.Reopen({5, 0});
    auto& sv = h.Strip();
    const float x0 = sv.content->rect().anchoredPosition.x;
    h.host->Tap(h.rt().FindObject("PrevStageButton")); // 5 (Pink) toward 4 (Blue)
    // Everything below needs a glide that is still running, so the test stops here if there is
    // none. For the same reason no steps are added after the tap.
    ASSERT_TRUE(sv.isLerping);
    const float x = sv.content->rect().anchoredPosition.x;
    const float s4 = h.Circle(4)->rect().localScale.x, s5 = h.Circle(5)->rect().localScale.x;
    EXPECT_GT(x, x0);
    EXPECT_LT(x, -4 * sv.stageImgSpace);
    EXPECT_GT(s4, sv.circleDefaultScaler);
    EXPECT_LT(s4, 1);
    EXPECT_LT(s5, 1);
    EXPECT_GT(s5, sv.circleDefaultScaler);
    const Color bg = sv.cam->color, from = GameColor::GetTheme(5).bg, to = GameColor::GetTheme(4).bg;
    EXPECT_FALSE(Near(bg, from));
    EXPECT_FALSE(Near(bg, to));
    EXPECT_EQ(sv.stageInfoView->stageNameText->text, "Stage 5") << "the title changes as the glide starts";
    const CoinArea& coins = *h.rt().FindComponent<CoinArea>();
    EXPECT_EQ(coins.coinShadow->color, GameColor::GetTheme(4).coinShadow) << "and the coins take its tint";
    EXPECT_EQ(coins.coinText->text, std::to_string(h.Store().GetCoin()));

    // A press now: the end colours and scales at once, the strip where it is.
    h.host->SetPointer(h.host->CenterOf(h.Circle(4)), true);
    h.host->Step();
    EXPECT_FALSE(sv.isLerping);
    EXPECT_EQ(sv.currIdx, 4);
    EXPECT_FLOAT_EQ(h.Circle(4)->rect().localScale.x, 1);
    EXPECT_FLOAT_EQ(h.Circle(5)->rect().localScale.x, sv.circleDefaultScaler);
    EXPECT_TRUE(Near(sv.cam->color, to));
    EXPECT_TRUE(Near(sv.startButton->color, (*GameColor::GetTheme(4).buttons)[0]));
    // Selection, scales and colours have jumped to their final values, but the position has not:
    // the strip stays under the finger so that a drag can begin from there.
    const float held = sv.content->rect().anchoredPosition.x;
    EXPECT_LT(held, -4 * sv.stageImgSpace) << "stopped short of the circle";
    h.host->SetPointer(h.host->CenterOf(h.Circle(4)), false);
    h.host->Step();
}

// The visit count rises by one for each start and stays at 10 once there: 0 becomes 1, 9 becomes
// 10, and 10 is left alone.
TEST(SelectStage, ATapWithinTwentyUnitsStartsAnOpenStageAndCountsTheVisitUpToTen) {
    const struct {
        int visits;
        int after;
    } cases[] = {{0, 1}, {9, 10}, {10, 10}};
    for (const auto& c : cases) {
        Hub h;
        h.Reopen({3, 5});
        h.Store().SetVisitedSelectLevel(c.visits, false);
        // Moving to stage 2 first makes the selected stage differ from the stored stage 3, so the
        // check on the flow's place shows that the selected one was started.
        h.host->Tap(h.rt().FindObject("PrevStageButton"));
        h.Settle();
        // The limit holds for each axis by itself: 19 units both ways is nearly 27 along the
        // diagonal and is still a tap.
        h.PressRelease({19, -19});
        h.host->Step();
        EXPECT_EQ(h.Screen(), "SelectLevel") << c.visits;
        EXPECT_EQ(h.Flow().Place().stageIdx, 2) << c.visits;
        EXPECT_EQ(h.Store().GetVisitedSelectLevel(), c.after) << c.visits;
        EXPECT_EQ(h.host->audio().events.back().what, "effect:sounds/touch.ogg");
    }
    // 20 units is no longer a tap: a drag that glides back.
    Hub h;
    h.Reopen({3, 5});
    // 20 units is too far for a tap but less than 7 % of the spacing (25.2 units), so the strip
    // returns to stage 3 and no stage is started.
    h.PressRelease({20, 0});
    h.Settle();
    ASSERT_EQ(h.Screen(), "SelectStage");
    EXPECT_EQ(h.Strip().GetStageIdx(), 3);
}

TEST(SelectStage, TheArrowsReachTheComingSoonCircleAndStopAtTheEnds) {
    Hub h;
    h.Reopen({kStages - 1, 2});
    auto& sv = h.Strip();
    // The last real stage is open here, which makes the closed button after the next arrow the
    // work of the coming-soon circle and not of a lock.
    ExpectStartButton(h, kStages - 1, true);
    LogCapture log;
    Object* next = h.rt().FindObject("NextStageButton");
    h.host->Tap(next);
    h.Settle();
    EXPECT_EQ(sv.GetStageIdx(), kStages) << "the last real stage leads to the coming-soon circle";
    ExpectStartButton(h, kStages, false);
    EXPECT_EQ(StageInfoView::ProgressCount(h.Game(), kStages), 0);
    h.host->Tap(h.Play());
    // The coming-soon circle is refused with a message of its own, different from the one for a
    // locked stage.
    EXPECT_TRUE(log.Contains("Can't stage load!"));
    h.host->Tap(next);
    h.Settle();
    EXPECT_EQ(sv.GetStageIdx(), kStages) << "clamped at the coming-soon circle";
    EXPECT_EQ(sv.currIdx, kStages);
    // The far end is twelve spacings, so the strip rests at -4320 units with a spacing of 360.
    EXPECT_FLOAT_EQ(sv.content->rect().anchoredPosition.x, -sv.anchoredMaxPosX);

    h.Reopen({0, 0});
    // The button and the strip are looked up again for the new visit; `next` and `sv` belong to
    // the one before.
    h.host->Tap(h.rt().FindObject("PrevStageButton"));
    h.Settle();
    EXPECT_EQ(h.Strip().GetStageIdx(), 0) << "clamped at the first circle";
}

TEST(SelectStage, TitlesCountAgainFromTheEleventhStageWithTheBadge) {
    {
        Hub h;
        StageInfoView& info = h.Info();
        Object* badge = info.bigBadge.get();
        EXPECT_EQ(info.bigText->text, "Big");
        // ChangeTextColor is called directly, so titles can be checked without moving the strip.
        // Index 12 is the thirteenth stage: its title starts again after ten, giving "Stage 3"
        // with the badge, while index 2 gives the same title without it.
        info.ChangeTextColor(12);
        EXPECT_EQ(info.stageNameText->text, "Stage 3");
        EXPECT_TRUE(badge->activeSelf());
        // The badge takes longer than 0.2 seconds to grow but is done by 0.45, so the two checks
        // see it on the way and at its end.
        h.host->StepSeconds(0.2f);
        EXPECT_GT(badge->rect().localScale.x, 0.3f) << "growing";
        h.host->StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(badge->rect().localScale.x, 1);
        info.ChangeTextColor(2);
        EXPECT_EQ(info.stageNameText->text, "Stage 3");
        h.host->StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(badge->rect().localScale.x, 0);
        // A change during the pop-up finishes it first.
        info.ChangeTextColor(10);
        // Two frames leave the badge of index 10 only partly grown. Index 11 has the badge too, so
        // the change must put it at full size at once instead of leaving it small or growing it
        // anew.
        h.host->Step(2);
        info.ChangeTextColor(11);
        EXPECT_FLOAT_EQ(badge->rect().localScale.x, 1);
        EXPECT_EQ(info.stageNameText->text, "Stage 2");
    }
    // In both Chinese scripts the badge stays hidden and the title itself tells the two rounds
    // apart: index 12 has an extra 大 that index 2 lacks.
    for (const char* lang : {"zh-Hans", "zh-Hant"}) {
        Hub h(lang);
        StageInfoView& info = h.Info();
        EXPECT_TRUE(info.isChinese) << lang;
        EXPECT_FALSE(info.bigBadge->activeSelf()) << lang;
        info.ChangeTextColor(12);
        EXPECT_EQ(info.stageNameText->text, "第3大章") << lang;
        info.ChangeTextColor(2);
        EXPECT_EQ(info.stageNameText->text, "第3章") << lang;
    }
}

TEST(SelectStage, ProgressCountsLevelsBeforeAtAndAfterTheChallengingStage) {
    Hub h;
    // Stage 3 at level 5 is the dividing point: an earlier stage counts all its levels, stage 3
    // itself counts 5, and later ones count 0.
    h.Reopen({3, 5});
    StageMapManager& maps = h.Game().stageMaps;
    const struct {
        int stage;
        int count;
        const char* textColor;
    } cases[] = {
        {2, maps.GetStageLevelCount(2), "#621818FF"},
        {3, 5, "#4F2901FF"},
        {4, 0, "#0C383EFF"},
        {kStages, 0, "#4F2901FF"},
    };
    for (const auto& c : cases) {
        // The coming-soon circle has no levels to look up, so its total is taken as 0 and its text
        // reads 0/0.
        const int total = c.stage < kStages ? maps.GetStageLevelCount(c.stage) : 0;
        EXPECT_EQ(StageInfoView::ProgressCount(h.Game(), c.stage), c.count) << c.stage;
        h.Info().ChangeTextColor(c.stage);
        // The whole marked-up string is compared, because the count is always white while the
        // slash and the total take a colour that depends on the stage.
        EXPECT_EQ(h.Info().stageProgressText->text, "<color=white>" + std::to_string(c.count) +
                                                        "</color><color=" + c.textColor + ">/" +
                                                        std::to_string(total) + "</color>")
            << c.stage;
    }
}

TEST(SelectStage, CirclesSpreadBySpacingOfTheScreen) {
    const struct {
        int w, h;
        float space;
    } cases[] = {{720, 1440, 360}, {1080, 1920, 360}, {1536, 2048, 480}};
    for (const auto& c : cases) {
        Hub h("en-US", c.w, c.h);
        h.Reopen({2, 0});
        auto& sv = h.Strip();
        EXPECT_FLOAT_EQ(sv.stageImgSpace, c.space) << c.w;
        EXPECT_FLOAT_EQ(sv.anchoredMaxPosX, c.space * kStages) << c.w;
        // The distance between the two circles is in pixels, and dividing by the unit brings it
        // back to canvas units, so one expected spacing fits screens of different resolution.
        const float apart = (h.host->CenterOf(h.Circle(3)).x - h.host->CenterOf(h.Circle(2)).x) / h.Unit();
        EXPECT_NEAR(apart, c.space, 0.5f) << c.w;
        EXPECT_NEAR(h.Middle().x, c.w / 2.f, 1) << c.w << ": the selected circle is centred";
    }
}

TEST(SelectStage, ButtonsOpenTheirPopupsTheToggleStoresTheSoundAndBackQuits) {
    Hub h;
    const struct {
        const char* button;
        PopupType popup;
    } cases[] = {{"HelpButton", PopupType::TutorialPopup},
                 {"CreditButton", PopupType::CreditPopup},
                 {"CollectButton", PopupType::CollectPopup}};
    for (const auto& c : cases) {
        h.host->Tap(h.rt().FindObject(c.button));
        h.host->StepSeconds(0.3f);
        ASSERT_FALSE(h.Game().popups.popupStack().empty()) << c.button;
        EXPECT_EQ(h.Game().popups.popupStack().back(), c.popup) << c.button;
        // Each popup is closed before the next button is tapped, so the top of the stack can only
        // be the one that this button opened.
        h.CloseAll();
        EXPECT_TRUE(h.Game().popups.popupStack().empty());
    }

    Object* sound = h.rt().FindObject("SoundToggle");
    h.host->Tap(sound);
    EXPECT_FALSE(h.Store().GetSoundSetting());
    EXPECT_TRUE(sound->Find("IconOff")->activeSelf());
    EXPECT_FALSE(sound->Find("Icon")->activeSelf());
    // Opening the screen again shows that the toggle takes its state from the store. The toggle is
    // then looked up anew for the second tap, which turns the sound back on.
    h.Reopen({0, 0});
    EXPECT_FALSE(h.rt().FindComponent<Toggle>()->isOn()) << "a new visit shows the stored setting";
    h.host->Tap(h.rt().FindObject("SoundToggle"));
    EXPECT_TRUE(h.Store().GetSoundSetting());

    LogCapture log;
    h.rt().FindComponent<SelectStageController>()->OnPressedDeleteCLoudData();
    EXPECT_TRUE(log.Contains("[QZ] DELETE ALL CLOUD KEY!!"));
    // This comes last because it asks the game to quit. It relies on the popups above being
    // closed, or the key would go to them.
    h.host->PressBack();
    h.host->Step();
    EXPECT_TRUE(h.rt().quitRequested);
}

// A desktop's Escape closes popups and is pressed once too often: on the stage selection it asks
// before the game closes (the key again is No). A phone's back key quits at once.
TEST(SelectStage, BackAsksBeforeQuittingOnTheDesktopAndQuitsAtOnceOnAPhone) {
    {
        Hub h("en-US", 1080, 1920, "desktop");
        // The lambda returns a copy of the stack, so every check has to call it again to see the
        // current state.
        auto stack = [&] { return h.Game().popups.popupStack(); };
        auto button = [&](const char* name) {
            // The button is searched for inside the question's own popup, so a button of the same
            // name elsewhere cannot be tapped by mistake.
            return h.Game().popups.Popup(PopupType::AskQuitPopup)->object()->Find(name);
        };
        const std::vector<PopupType> asking{PopupType::AskQuitPopup};
        // An ordinary popup is opened first to show that one press closes only that popup, and
        // that the question needs a further press.
        h.host->Tap(h.rt().FindObject("CollectButton"));
        h.host->StepSeconds(0.3f);
        h.host->PressBack();
        h.host->Step();
        EXPECT_TRUE(stack().empty()) << "the first press closes the popup";
        h.host->PressBack();
        h.host->StepSeconds(0.3f);
        EXPECT_FALSE(h.rt().quitRequested);
        ASSERT_EQ(stack(), asking);
        EXPECT_EQ(h.Game().popups.Popup(PopupType::AskQuitPopup)->titleText->text, "Quit Brimvale?");
        h.Photograph("select_stage_quit_question");
        h.host->PressBack();
        h.host->Step();
        EXPECT_TRUE(stack().empty()) << "the key while it asks is No";
        EXPECT_FALSE(h.rt().quitRequested);
        h.host->PressBack();
        h.host->StepSeconds(0.3f);
        ASSERT_EQ(stack(), asking) << "after a No the key asks again";
        h.host->Tap(button("NoButton"));
        h.host->Step();
        EXPECT_TRUE(stack().empty());
        EXPECT_FALSE(h.rt().quitRequested);
        EXPECT_EQ(h.Screen(), "SelectStage");
        h.host->PressBack();
        h.host->StepSeconds(0.3f);
        ASSERT_EQ(stack(), asking);
        h.host->Tap(button("YesButton"));
        h.host->Step();
        EXPECT_TRUE(h.rt().quitRequested) << "Yes quits";
    }
    for (const char* phone : {"android", "ios"}) {
        Hub h("en-US", 1080, 1920, phone);
        // On phones the question is not even registered, so there is nothing that the back key
        // could open.
        EXPECT_FALSE(h.Game().popups.IsInPopupDic(PopupType::AskQuitPopup)) << phone;
        h.host->PressBack();
        h.host->Step();
        EXPECT_TRUE(h.rt().quitRequested) << phone << " quits at once";
        EXPECT_TRUE(h.Game().popups.popupStack().empty()) << phone;
    }
}

TEST(SelectStage, TheStartFlagsAreUsedOnce) {
    // A cloud change from outside asks once; a first start on a Korean phone shows the settings.
    {
        Hub h;
        // Hub has already been through the first start and its first visit, so both flags must be
        // used up by now.
        EXPECT_FALSE(h.Flow().FirstAccess());
        EXPECT_FALSE(h.Flow().FirstStart());
        CloudServiceManager& cloud = h.Game().Get<CloudServiceManager>();
        // The request is set before the visit that should act on it. That visit shows the question
        // and clears the request, so a later one would not ask again.
        cloud.AskOnStageSelect();
        h.Flow().BackToStageSelect();
        h.host->Step(2);
        EXPECT_FALSE(cloud.AsksOnStageSelect());
        ASSERT_FALSE(h.Game().popups.popupStack().empty());
        EXPECT_EQ(h.Game().popups.popupStack().back(), PopupType::AskCloudSyncPopup);
    }
    TempDir dir;
    // Hub is not used here, because it closes the popups of the first start and would remove the
    // very one being checked.
    auto ko = StartPhone("ko-KR", dir.path);
    ko->Step(2);
    ko->Tap(ko->runtime().FindObject("KoreanButton"));
    ASSERT_TRUE(ko->StepUntil([&] { return ko->runtime().screens.currentScreen() == "SelectStage"; }, 5));
    ko->Step();
    EXPECT_FALSE(GameContext::Of(ko->runtime()).Get<ScreenFlow>().FirstStart());
    ASSERT_FALSE(GameContext::Of(ko->runtime()).popups.popupStack().empty());
    EXPECT_EQ(GameContext::Of(ko->runtime()).popups.popupStack().back(), PopupType::SettingTuto);
}

// The first start's language notice lights, in its miniature language panel, the language just chosen.
TEST(SelectStage, TheLanguageNoticeLightsTheLanguageChosenAtTheFirstStart) {
    const struct {
        const char* phone;
        const char* choice;
        int lit; // index in the panel: English, 한국어, 日本語, 简体中文, 繁體中文
    } cases[] = {
        {"ko-KR", "KoreanButton", 1},
        {"ko-KR", "EnglishButton", 0},
        {"ja-JP", "JapaneseButton", 2},
        {"ja-JP", "EnglishButton", 0},
    };
    // The same phone language appears with different choices, which shows that the button tapped
    // decides the lit entry and not the phone's own language. The lit entry has the darker colour
    // AF6400, the other four have CC8200.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " " + c.choice);
        TempDir dir;
        auto phone = StartPhone(c.phone, dir.path);
        phone->Step(2);
        phone->Tap(phone->runtime().FindObject(c.choice));
        ASSERT_TRUE(
            phone->StepUntil([&] { return phone->runtime().screens.currentScreen() == "SelectStage"; }, 5));
        phone->Step();
        ASSERT_EQ(GameContext::Of(phone->runtime()).popups.popupStack(),
                  std::vector<PopupType>{PopupType::SettingTuto});
        Object* card = phone->runtime().FindObject("Card");
        // The loop below reads the card's children, so a missing card must end the test here.
        ASSERT_NE(card, nullptr);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(card->Find("Lang" + std::to_string(i))->GetComponent<Image>()->color,
                      GameColor::hexToColor(i == c.lit ? "AF6400" : "CC8200"))
                << i;
    }
}

// The screen's own back action lies under whatever it opens as it starts: a press in its very first
// frame closes the first start's setting tutorial and does not quit.
TEST(SelectStage, ABackInTheFirstFrameClosesTheSettingTutorialInsteadOfQuitting) {
    TempDir dir;
    auto ko = StartPhone("ko-KR", dir.path);
    ko->Step(2);
    ko->Tap(ko->runtime().FindObject("KoreanButton"));
    ASSERT_TRUE(ko->StepUntil([&] { return ko->runtime().screens.currentScreen() == "SelectStage"; }, 5));
    ASSERT_EQ(GameContext::Of(ko->runtime()).popups.popupStack(),
              std::vector<PopupType>{PopupType::SettingTuto});
    // No step is made between reaching the screen and this press; an extra one would let the first
    // frame pass and miss the case being tested.
    ko->PressBack();
    ko->Step();
    EXPECT_FALSE(ko->runtime().quitRequested);
    EXPECT_TRUE(GameContext::Of(ko->runtime()).popups.popupStack().empty());
    ko->PressBack();
    ko->Step();
    EXPECT_TRUE(ko->runtime().quitRequested) << "with the tutorial closed the key reaches the screen";
}

// Pictures of the stage selection at an open, a locked and the coming-soon circle, and on a tablet and a
// notched phone: each is the whole screen, mostly the stage's background colour, with the start button
// drawn where the layout puts it in the colour of its state.
TEST(SelectStage, Pictures) {
    // A failed ASSERT in the lambda leaves only the lambda, so the remaining pictures are still
    // taken. The size is checked first, since the colour checks read areas laid out for that size.
    auto expectPicture = [](Hub& h, const std::string& name, int w, int height, bool open) {
        SCOPED_TRACE(name);
        const ScreenPicture p = h.Photograph(name);
        ASSERT_TRUE(p.ShowsAScreenOf(w, height));
        const StageTheme theme = GameColor::GetTheme(h.Strip().GetStageIdx());
        EXPECT_EQ(p.CommonColour({0, 0, float(w), float(height)}), ScreenPicture::Opaque(theme.bg));
        const Color button = open ? (*theme.buttons)[0] : (*theme.startBtnDisable)[0];
        EXPECT_EQ(p.CommonColour(h.Play()->rect().PixelRect()), ScreenPicture::Opaque(button))
            << (open ? "open" : "closed") << " start button";
    };
    for (const char* lang : {"en-US", "ko-KR"}) {
        Hub h(lang);
        h.Reopen({3, 5});
        h.host->StepSeconds(0.5f);
        expectPicture(h, std::string("select_stage_open_") + lang, 1080, 1920, true);
        h.host->Tap(h.rt().FindObject("NextStageButton"));
        // The expected colours are those at the end of a glide and are compared exactly, so the
        // picture must not be taken while colours are still blending.
        h.host->StepSeconds(0.6f);
        expectPicture(h, std::string("select_stage_locked_") + lang, 1080, 1920, false);
        // Stage 11 is the last real one, so a single tap on the arrow reaches the coming-soon
        // circle.
        h.Reopen({11, 20});
        h.host->Tap(h.rt().FindObject("NextStageButton"));
        h.host->StepSeconds(0.6f);
        expectPicture(h, std::string("select_stage_coming_soon_") + lang, 1080, 1920, false);
    }
    Hub tablet("en-US", 1536, 2048);
    tablet.Reopen({10, 3});
    tablet.host->StepSeconds(0.6f);
    expectPicture(tablet, "select_stage_tablet", 1536, 2048, true);
    Hub notch("en-US", 1080, 2340);
    notch.Reopen({1, 3});
    notch.host->StepSeconds(0.6f);
    expectPicture(notch, "select_stage_notch", 1080, 2340, true);
}
