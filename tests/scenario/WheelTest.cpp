// The wheel and the touchpad on a desktop: the level tower, the stage circles, the collection list
// and the tutorial pages scroll with them when the pointer is over them, the way the desktop
// scrolls (down moves the content up, or on to the next circle or page), and nothing else does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scenario.h"
#include "frame/ScreenFlow.h"
#include "gameui/BasePopup.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "gameui/SnapScrollView.h"
#include "levelselect/Brimvale.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScrollRect.h"
#include "stageselect/StageScrollView.h"
#include "tutorials/TutorialPopup.h"

namespace {
// Scrolling of one frame each, in notches as the desktop reports them (y > 0 up); an empty entry
// is a frame without any.
using Frames = std::vector<Vec2>;

// A touchpad's two-finger swipe: many small reports, a notch and a half down in all.
Frames SwipeDown() { return Frames(10, Vec2{0, -0.15f}); }
Frames SwipeUp() { return Frames(10, Vec2{0, 0.15f}); }

struct Case {
    const char* name;
    bool overTheView; // the pointer over the view, or over something beside it
    Frames frames;
    float change; // of what the view shows: the circle or page selected, or the content's y in units
};

// One view of the game on the desktop: how to bring it up, what the pointer goes over, and what it shows.
struct View {
    const char* name;
    std::function<void(HeadlessHost&)> open;  // from the stage selection
    std::function<void(HeadlessHost&)> reset; // back to where each case starts
    std::function<Object*(Runtime&)> over, beside;
    std::function<float(Runtime&)> shows;
    std::vector<Case> cases;
};

GameContext& Game(Runtime& rt) { return GameContext::Of(rt); }
Object* InPopup(Runtime& rt, PopupType type, const char* path) {
    return Game(rt).popups.Popup(type)->object()->Find(path);
}
ScrollRect& ScrollOf(Runtime& rt, PopupType type, const char* path) {
    return *InPopup(rt, type, path)->GetComponent<ScrollRect>();
}
} // namespace

TEST(Wheel, ScrollsTheViewUnderThePointerTheWayTheDesktopDoes) {
    const Frames kNotchDown{{0, -1}}, kNotchUp{{0, 1}};
    const std::vector<View> views = {
        {"stage circles",
         [](HeadlessHost&) {},
         [](HeadlessHost& h) { h.runtime().FindComponent<StageScrollView>()->UpdateViewStart(3); },
         [](Runtime& rt) {
             auto* sv = rt.FindComponent<StageScrollView>();
             return sv->circleList[size_t(sv->GetStageIdx())].get();
         },
         [](Runtime& rt) { return rt.FindObject("StageName"); },
         [](Runtime& rt) { return float(rt.FindComponent<StageScrollView>()->GetStageIdx()); },
         {{"a notch down: the next circle", true, kNotchDown, 1},
          {"a notch up: the one before", true, kNotchUp, -1},
          {"a tilt right: the next", true, {{1, 0}}, 1},
          {"a tilt left: the one before", true, {{-1, 0}}, -1},
          {"two notches, one a frame", true, {{0, -1}, {0, -1}}, 2},
          {"a touchpad swipe is one circle", true, SwipeDown(), 1},
          {"a swipe up", true, SwipeUp(), -1},
          {"less than a notch of swipe", true, {{0, -0.3f}, {0, -0.3f}}, 0},
          {"over the title, nothing", false, kNotchDown, 0}}},
        {"tutorial pages",
         [](HeadlessHost& h) { h.Tap(h.runtime().FindObject("HelpButton")); },
         [](HeadlessHost& h) { h.runtime().FindComponent<TutorialPopup>()->snapScroll->SetPageForIndex(1); },
         [](Runtime& rt) { return InPopup(rt, PopupType::TutorialPopup, "Pages"); },
         [](Runtime& rt) { return InPopup(rt, PopupType::TutorialPopup, "TitleBand"); },
         [](Runtime& rt) { return float(rt.FindComponent<TutorialPopup>()->snapScroll->nextIdx); },
         {{"a notch down: the next page", true, kNotchDown, 1},
          {"a notch up: the page before", true, kNotchUp, -1},
          {"past the last page it stays", true, {{0, -1}, {0, -1}, {0, -1}}, 1},
          {"a touchpad swipe is one page", true, SwipeDown(), 1},
          {"a swipe left to right: the page before", true, Frames(10, Vec2{-0.2f, 0}), -1},
          {"a swipe, a pause, a swipe", true,
           [] {
               Frames f = SwipeUp();
               f.resize(f.size() + 30); // half a second without scrolling
               Frames again = SwipeDown();
               f.insert(f.end(), again.begin(), again.end());
               return f;
           }(),
           0},
          {"over the title band, nothing", false, kNotchDown, 0}}},
        {"collection list",
         [](HeadlessHost& h) { h.Tap(h.runtime().FindObject("CollectButton")); },
         [](HeadlessHost& h) {
             ScrollOf(h.runtime(), PopupType::CollectPopup, "Viewport").SetNormalizedPosition({0, 1});
         },
         [](Runtime& rt) { return InPopup(rt, PopupType::CollectPopup, "Viewport"); },
         [](Runtime& rt) { return InPopup(rt, PopupType::CollectPopup, "TitleBand"); },
         [](Runtime& rt) {
             return ScrollOf(rt, PopupType::CollectPopup, "Viewport").content->rect().anchoredPosition.y;
         },
         {{"a notch down moves the rows up", true, kNotchDown, 100},
          {"at the top a notch up stays", true, kNotchUp, 0},
          {"down and up again", true, {{0, -1}, {0, 1}}, 0},
          {"a touchpad moves by its fractions", true, {{0, -0.25f}, {0, -0.25f}}, 50},
          {"over the title band, nothing", false, kNotchDown, 0}}},
        {"level tower",
         [](HeadlessHost& h) {
             Game(h.runtime()).Get<ScreenFlow>().ToLevelSelect({0, 0});
             h.StepUntil([&] { return h.runtime().screens.currentScreen() == "SelectLevel"; });
             h.Step(2);
         },
         [](HeadlessHost& h) {
             h.runtime()
                 .FindObject("LevelScrollView")
                 ->GetComponent<ScrollRect>()
                 ->SetNormalizedPosition({0, 0});
         },
         [](Runtime& rt) { return rt.FindObject(Brimvale::ButtonName(0)); },
         [](Runtime& rt) { return rt.FindObject("BackButton"); },
         [](Runtime& rt) {
             return rt.FindObject("LevelScrollView")
                 ->GetComponent<ScrollRect>()
                 ->content->rect()
                 .anchoredPosition.y;
         },
         {{"a notch up shows the levels above", true, kNotchUp, -100},
          {"at the ground a notch down stays", true, kNotchDown, 0},
          {"up twice and down once", true, {{0, 1}, {0, 1}, {0, -1}}, -100},
          {"over the back button, nothing", false, kNotchUp, 0}}},
    };
    for (const View& v : views) {
        TempDir dir;
        auto host = StartOn("desktop", "en-US", dir.path);
        Runtime& rt = host->runtime();
        ASSERT_TRUE(host->StepUntil([&] { return rt.screens.currentScreen() == "SelectStage"; }, 10));
        host->Step(2);
        v.open(*host);
        host->StepSeconds(0.5f);
        for (const Case& c : v.cases) {
            SCOPED_TRACE(std::string(v.name) + ": " + c.name);
            host->StepSeconds(0.5f); // the last case's glide ends before the view is set back
            v.reset(*host);
            host->StepSeconds(0.5f); // any glide ends, and the last swipe with it
            Object* at = c.overTheView ? v.over(rt) : v.beside(rt);
            ASSERT_NE(at, nullptr);
            host->SetPointer(HeadlessHost::CenterOf(at), false);
            host->Step();
            const float before = v.shows(rt);
            for (Vec2 notches : c.frames) {
                if (notches != Vec2{}) host->Scroll(notches);
                host->Step();
            }
            EXPECT_NEAR(v.shows(rt) - before, c.change, 0.01f);
        }
    }
}
