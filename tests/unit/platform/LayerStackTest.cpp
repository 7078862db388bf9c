#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiScene.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerStack.h"

namespace {
constexpr float kDt = 1.f / 60.f;

LayerOptions Ordered(int order) {
    LayerOptions o;
    o.sortOrder = order;
    return o;
}
LayerOptions Dimmed(Color c) {
    LayerOptions o;
    o.dim = c;
    return o;
}
LayerOptions OnBack(std::function<bool()> fn) {
    LayerOptions o;
    o.onBack = std::move(fn);
    return o;
}

// Runs `fn` inside the Update step of the next frame, the way game code asks for overlays.
struct DuringUpdate : Component {
    std::function<void()> fn;
    std::vector<Object*> seenTop; // the top overlay as seen inside each frame
    void Update() override {
        if (fn) std::exchange(fn, nullptr)();
        seenTop.push_back(runtime().layers->Top());
    }
};

// A 720 × 1280 screen with a full-screen button on its own canvas.
struct Screen {
    Runtime rt;
    DuringUpdate* during;
    int screenClicks = 0;
    Screen() {
        Object* canvas = ClickCountingScreen(rt, screenClicks);
        during = canvas->AddComponent<DuringUpdate>();
    }
    Object* Overlay(const char* name) {
        Object* root = Object::Create(name);
        root->AddComponent<CanvasScaler>();
        root->AddComponent<Canvas>();
        return root;
    }
    void Back() {
        rt.input.BeginFrame();
        rt.input.backKeyDown = true;
        rt.Frame(kDt);
        rt.input.BeginFrame();
    }
    void Tap(Vec2 px) { TapAt(rt, px); }
};
} // namespace

TEST(LayerStack, PushAndPopTakeEffectAtTheEndOfTheFrame) {
    Screen s;
    Object* popup = s.Overlay("Popup");
    s.during->fn = [&] { s.rt.layers->Push(popup); };
    s.rt.Frame(kDt);
    EXPECT_EQ(s.during->seenTop.back(), nullptr) << "inside the frame of the push nothing has changed";
    EXPECT_EQ(s.rt.layers->Top(), popup) << "at its end the overlay is up";
    s.during->fn = [&] { s.rt.layers->Pop(popup); };
    s.rt.Frame(kDt);
    EXPECT_EQ(s.during->seenTop.back(), popup) << "a pop waits for the end of the frame too";
    EXPECT_EQ(s.rt.layers->Top(), nullptr);
    EXPECT_FALSE(popup->activeSelf()) << "a popped overlay is hidden";
}

TEST(LayerStack, BackClosesTheTopOverlayOnly) {
    Screen s;
    Object* lower = s.Overlay("Lower");
    Object* upper = s.Overlay("Upper");
    s.rt.layers->Push(lower);
    s.rt.layers->Push(upper);
    s.rt.Frame(kDt);
    ASSERT_EQ(s.rt.layers->Layers(), (std::vector<Object*>{lower, upper}));
    s.Back();
    EXPECT_EQ(s.rt.layers->Layers(), (std::vector<Object*>{lower}));
    EXPECT_FALSE(upper->activeSelf());
    EXPECT_TRUE(lower->activeSelf());
    s.Back();
    EXPECT_TRUE(s.rt.layers->Layers().empty());

    // With no overlay left, the key reaches the screen's own code.
    bool screenSawBack = false;
    s.during->fn = [&] { screenSawBack = s.rt.input.backKeyDown; };
    s.rt.input.BeginFrame();
    s.rt.input.backKeyDown = true;
    s.rt.Frame(kDt);
    EXPECT_TRUE(screenSawBack);
}

TEST(LayerStack, AHandlerThatDeclinesPassesTheKeyDown) {
    Screen s;
    Object* lower = s.Overlay("Lower");
    Object* banner = s.Overlay("Banner");
    int bannerAsked = 0;
    s.rt.layers->Push(lower);
    s.rt.layers->Push(banner, OnBack([&] { return ++bannerAsked, false; }));
    s.rt.Frame(kDt);
    s.Back();
    EXPECT_EQ(bannerAsked, 1);
    EXPECT_EQ(s.rt.layers->Layers(), (std::vector<Object*>{banner})) << "the overlay below took the key";
}

TEST(LayerStack, SortOrderBeatsPushOrderAndDrawsOnTop) {
    Screen s;
    Object* high = s.Overlay("High");
    Object* low = s.Overlay("Low");
    int highClicks = 0, lowClicks = 0;
    for (auto [root, clicks] : {std::pair{high, &highClicks}, std::pair{low, &lowClicks}}) {
        Object* b = Object::Create("Button", root);
        b->rect().Stretch();
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.AddListener([c = clicks] { ++*c; });
    }
    s.rt.layers->Push(high, Ordered(300));
    s.rt.Frame(kDt);
    s.rt.layers->Push(low, Ordered(200));
    s.rt.Frame(kDt);
    EXPECT_EQ(s.rt.layers->Top(), high);
    s.Tap({360, 640});
    EXPECT_EQ(highClicks, 1) << "the pointer reaches the overlay drawn last";
    EXPECT_EQ(lowClicks + s.screenClicks, 0);
}

TEST(LayerStack, DimmingTakesThePointerMeantForTheScreen) {
    Screen s;
    Object* popup = s.Overlay("Popup");
    Object* small = Object::Create("Small", popup);
    small->rect().SetFixed({0.5f, 0.5f}, {100, 100});
    small->AddComponent<Image>();
    s.rt.layers->Push(popup, Dimmed(Color(0, 0, 0, 0.6f)));
    s.rt.Frame(kDt);
    s.Tap({60, 60}); // outside the popup's own content
    EXPECT_EQ(s.screenClicks, 0) << "the dimming lies over the screen";

    Object* banner = s.Overlay("Banner");
    s.rt.layers->Pop(popup);
    s.rt.layers->Push(banner); // no dimming: what it does not cover stays reachable
    s.rt.Frame(kDt);
    s.Tap({60, 60});
    EXPECT_EQ(s.screenClicks, 1);
}

TEST(LayerStack, ADestroyedOverlayLeavesTheStack) {
    Screen s;
    Object* popup = s.Overlay("Popup");
    s.rt.layers->Push(popup);
    s.rt.Frame(kDt);
    s.rt.Destroy(popup);
    s.rt.Frame(kDt);
    EXPECT_TRUE(s.rt.layers->Layers().empty());
    s.Back(); // nothing left to close: no crash, and the key is not taken
}

TEST(LayerStack, AnEntryInPlaceHearsTheKeyAtOnceAndLeavesItsDrawingAlone) {
    Screen s;
    Object* panel = Object::Create("Panel", s.during->object()); // drawn by the screen's canvas
    Object* after = Object::Create("After", s.during->object());
    int closes = 0;
    LayerOptions back = Ordered(1);
    back.onBack = [&] {
        ++closes;
        s.rt.layers->PopInPlace(panel);
        return true;
    };
    s.rt.layers->PushInPlace(panel, back);
    s.rt.layers->PushInPlace(panel, back); // shown twice
    EXPECT_EQ(s.rt.layers->Layers(), (std::vector<Object*>{panel, panel}))
        << "in force before the frame ends";
    EXPECT_EQ(s.rt.layers->TopOverlay(), panel);
    EXPECT_EQ(panel->GetComponent<Canvas>(), nullptr);
    EXPECT_LT(panel->GetSiblingIndex(), after->GetSiblingIndex()) << "not moved";

    Object* cover = s.Overlay("Cover");
    s.rt.layers->Push(cover, Ordered(200));
    s.rt.Frame(kDt);
    s.Back();
    EXPECT_FALSE(cover->activeSelf()) << "the overlay of the higher order goes first";
    EXPECT_EQ(closes, 0);
    s.Back();
    s.Back();
    EXPECT_EQ(closes, 2) << "each push took one press";
    EXPECT_TRUE(panel->activeSelf()) << "its handler closes it, the stack never hides it";
    EXPECT_TRUE(s.rt.layers->Layers().empty());
    s.rt.layers->PopInPlace(panel); // nothing left to take off
}
