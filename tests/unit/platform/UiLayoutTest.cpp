#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace {
// A panel (no graphic) holding two overlapping boxes, and a second panel further up.
struct Nest : Scene {
    Object* panel;
    Object* other;
    Object* under; // drawn first
    Object* over;  // drawn on top
    Nest() {
        panel = Object::Create("Panel", canvas);
        panel->rect().SetFixed({0.5f, 0.5f}, {400, 400});
        other = Object::Create("Other", canvas);
        other->rect().SetFixed({0.5f, 0.5f}, {200, 200}, {0, 400});
        under = Box("Under", {50, 0}, {100, 100}, panel)->object();
        over = Box("Over", {50, 0}, {60, 60}, panel)->object();
    }
};
} // namespace

// The placement is cached; every kind of change must show in the very next read and hit test,
// with no frame in between.
TEST(UiLayout, ChangesShowAtOnceInPositionsAndHits) {
    struct Case {
        const char* name;
        std::function<void(Nest&)> change;
        Vec2 overCentre; // where Over's centre is drawn afterwards (canvas units from the centre)
        Vec2 probe;      // a canvas point to hit-test afterwards
        const char* hit; // what is hit there (nullptr: nothing)
    };
    const Case cases[] = {
        {"nothing", [](Nest&) {}, {50, 0}, {50, 0}, "Over"},
        {"move the parent",
         [](Nest& n) {
             n.panel->rect().anchoredPosition = {100, 20};
         },
         {150, 20},
         {150, 20},
         "Over"},
        {"move the parent through a held reference",
         [](Nest& n) {
             Vec2& p = n.panel->rect().anchoredPosition;
             p.x -= 100;
         },
         {-50, 0},
         {-10, 0},
         "Under"},
        {"scale the parent",
         [](Nest& n) {
             n.panel->rect().localScale = {0.5f, 0.5f, 1};
         },
         {25, 0},
         {52, 0},
         nullptr}, // Under is 50 wide when drawn: 52 is outside it
        {"rotate the parent", [](Nest& n) { n.panel->rect().localRotation = 90; }, {0, 50}, {0, 50}, "Over"},
        {"the parent's pivot",
         [](Nest& n) {
             n.panel->rect().pivot = {0, 0.5f};
         },
         {250, 0},
         {250, 0},
         "Over"},
        {"the parent's size under a corner anchor",
         [](Nest& n) {
             n.over->rect().anchorMin = n.over->rect().anchorMax = {1, 1};
             n.over->rect().anchoredPosition = {0, 0};
             n.panel->rect().sizeDelta = {300, 500};
         },
         {150, 250},
         {150, 250},
         "Over"},
        {"reparent",
         [](Nest& n) {
             n.over->SetParent(n.other);
             n.over->rect().anchoredPosition = {0, 0};
         },
         {0, 400},
         {50, 0},
         "Under"},
        {"sibling order", [](Nest& n) { n.under->SetAsLastSibling(); }, {50, 0}, {50, 0}, "Under"},
        {"the screen size",
         [](Nest& n) {
             n.rt.device.screenWidth = 1080; // the canvas scale goes to 1.5
             n.rt.device.screenHeight = 1920;
         },
         {50, 0},
         {50, 0},
         "Over"},
    };
    for (bool cache : {true, false}) {
        for (const Case& c : cases) {
            Nest n;
            n.rt.layout->cache = cache;
            n.Pointer({50, 0}, false); // a frame: everything laid out, hit-tested and cached
            ASSERT_EQ(n.rt.events->Raycast(Scene::Px({50, 0})), n.over);
            c.change(n);
            // Hit-test first: it fits the canvas to the screen, as the next frame would.
            Vec2 screen{float(n.rt.device.screenWidth), float(n.rt.device.screenHeight)};
            float k = screen.y / 1280; // canvas units to pixels (the width is matched, same ratio here)
            Object* hit = n.rt.events->Raycast({screen.x / 2 + c.probe.x * k, screen.y / 2 + c.probe.y * k});
            EXPECT_EQ(hit ? hit->name : "nothing", c.hit ? c.hit : "nothing")
                << c.name << (cache ? "" : ", uncached");
            Vec2 at = n.over->rect().PixelPosition();
            EXPECT_NEAR(at.x, screen.x / 2 + c.overCentre.x * k, 1e-3) << c.name;
            EXPECT_NEAR(at.y, screen.y / 2 + c.overCentre.y * k, 1e-3) << c.name;
        }
    }
}

// A still pointer over a target that moves away is left, and the one that moves under it is
// entered, though the pointer sent no report.
TEST(UiLayout, AStillPointerFollowsTheLayoutUnderIt) {
    Scene s;
    std::vector<std::string> log;
    for (auto [name, x] : {std::pair{"A", 0.f}, {"B", 200.f}}) {
        auto* r = s.Box(name, {x, 0})->object()->AddComponent<Recorder>();
        r->log = &log;
    }
    s.Pointer({0, 0}, false);
    s.rt.FindObject("A")->rect().anchoredPosition.x = -200;
    s.rt.FindObject("B")->rect().anchoredPosition.x = 0;
    s.Pointer({0, 0}, false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:exit", "B:enter"}));
}

// What the list holds: draw order, alpha and clip, and which graphics the pointer can hit.
TEST(UiLayout, ListsGraphicsInDrawOrderWithGroupsAndMasks) {
    Scene s;
    Image* back = s.Box("Back", {0, 0}, {400, 400});
    back->object()->AddComponent<RectMask>();
    auto* group = back->object()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    group->blocksRaycasts = false;
    Image* inside = s.Box("Inside", {150, 0}, {200, 100}, back->object());
    Image* front = s.Box("Front", {0, 300});
    front->raycastTarget = false;
    Object* off = s.Box("Off", {0, -300})->object();
    off->SetActive(false);
    const auto& items = s.rt.layout->Build({720, 1280});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, back);
    EXPECT_EQ(items[1].graphic, inside);
    EXPECT_EQ(items[2].graphic, front);
    EXPECT_FLOAT_EQ(items[1].ctx.alpha, 0.5f);
    EXPECT_FALSE(items[1].hittable) << "under a group that lets the pointer through";
    EXPECT_FALSE(items[2].hittable) << "not a raycast target";
    EXPECT_EQ(items[1].rect, (Rect{410, 590, 200, 100})) << "output pixels, y down";
    EXPECT_EQ(items[1].HitRect(), (Rect{410, 590, 150, 100})) << "clipped by the mask";
}
