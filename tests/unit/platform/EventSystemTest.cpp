#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace {
// Blocks of 100 × 100 that log their pointer events, on a 720 × 1280 headless screen (canvas
// scale 1, so canvas units are pixels). Strokes go through the host's pointer reports.
struct Board {
    std::vector<std::string> log;
    std::vector<Vec2> enteredAt;
    Object* canvas = nullptr;
    HeadlessHost host;

    static HostOptions Options() {
        HostOptions o;
        o.headless = true;
        o.screenWidth = 720;
        o.screenHeight = 1280;
        o.contentDir = BV_SOURCE_DIR "/content";
        return o;
    }
    Board()
        : host(Options(), [this](Runtime&) {
              canvas = Object::Create("Canvas");
              canvas->AddComponent<CanvasScaler>();
              canvas->AddComponent<Canvas>();
          }) {}
    Object* Block(const std::string& name, Vec2 centre, float scale = 1) {
        Object* o = Object::Create(name, canvas);
        o->rect().SetFixed({0.5f, 0.5f}, {100, 100}, centre);
        o->rect().localScale = {scale, scale, 1};
        o->AddComponent<Image>();
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        r->enteredAt = &enteredAt;
        return o;
    }
    void Stroke(std::vector<Vec2> canvasPoints, int samplesPerFrame) {
        for (Vec2& p : canvasPoints)
            p = Scene::Px(p);
        host.Stroke(canvasPoints, samplesPerFrame);
    }
    // The enter and exit entries of the log, in order.
    std::vector<std::string> Crossings() const {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.ends_with(":enter") || e.ends_with(":exit")) out.push_back(e);
        return out;
    }
};

using Log = std::vector<std::string>;
} // namespace

TEST(Input, PolledStateFollowsTheReports) {
    Input in;
    in.AddPointerSample({10, 10}, PointerAction::Press);
    in.AddPointerSample({20, 10}, PointerAction::Press); // already down: only a move
    in.AddPointerSample({30, 10}, PointerAction::Release);
    in.AddPointerSample({40, 10}, PointerAction::Release); // already up: only a move
    EXPECT_TRUE(in.pointerDown);
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_EQ(in.pointerPosition, Vec2(40, 10));
    ASSERT_EQ(in.pointerSamples.size(), 4u);
    EXPECT_EQ(in.pointerSamples[1].action, PointerAction::Move);
    EXPECT_EQ(in.pointerSamples[3].action, PointerAction::Move);
    in.BeginFrame();
    EXPECT_TRUE(in.pointerSamples.empty());
    EXPECT_FALSE(in.pointerDown || in.pointerUp);
    EXPECT_EQ(in.pointerPosition, Vec2(40, 10)) << "the pointer stays where it was";
}

// A fast swipe is a few far-apart reports; every block the line crosses is entered, in order,
// and left before the next is entered, however the reports fall into frames.
TEST(EventSystem, ATraceAcrossSixBlocksInARowSentAsThreeSamplesEntersAllSixInOrder) {
    for (int perFrame : {1, 2, 3}) {
        Board b;
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i)
            b.Block(names[i], {-250.f + 100 * i, 0});
        b.Stroke({{-250, 0}, {10, 0}, {250, 0}}, perFrame); // in A, in D, in F
        EXPECT_EQ(b.log, (Log{"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "C:enter", "C:exit",
                              "D:enter", "D:exit", "E:enter", "E:exit", "F:enter", "A:up"}))
            << perFrame << " reports per frame";
        // Each block after the first is entered where the line crosses its left edge.
        ASSERT_EQ(b.enteredAt.size(), 6u);
        for (int i = 1; i < 6; ++i) {
            EXPECT_NEAR(b.enteredAt[i].x, Scene::Px({-300.f + 100 * i, 0}).x, 0.5f) << names[i];
            EXPECT_NEAR(b.enteredAt[i].y, Scene::Px({0, 0}).y, 0.5f) << names[i];
        }
    }
}

TEST(EventSystem, StrokeEntersWhatTheLineCrossesInOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Vec2>> blocks;
        std::vector<Vec2> stroke;
        Log crossings;
    };
    const Case cases[] = {
        // Through the corners of a 3 × 3 grid: the off-diagonal blocks are only grazed, though
        // they are drawn on top of the diagonal ones.
        {"diagonal through corners",
         {{"a0", {-100, -100}},
          {"b1", {0, 0}},
          {"c2", {100, 100}},
          {"a1", {0, -100}},
          {"a2", {100, -100}},
          {"b0", {-100, 0}},
          {"b2", {100, 0}},
          {"c0", {-100, 100}},
          {"c1", {0, 100}}},
         {{-100, -100}, {100, 100}},
         {"a0:enter", "a0:exit", "b1:enter", "b1:exit", "c2:enter"}},
        // A shallow slope over two rows: along the lower row, up into the upper one, along it.
        {"diagonal across rows",
         {{"a0", {-100, -50}},
          {"a1", {0, -50}},
          {"a2", {100, -50}},
          {"b0", {-100, 50}},
          {"b1", {0, 50}},
          {"b2", {100, 50}}},
         {{-100, -50}, {100, 50}},
         {"a0:enter", "a0:exit", "a1:enter", "a1:exit", "b1:enter", "b1:exit", "b2:enter"}},
        // Empty space between two blocks: leave the first, enter nothing, enter the second.
        {"gap",
         {{"A", {-150, 0}}, {"B", {150, 0}}},
         {{-150, 0}, {0, 0}, {150, 0}},
         {"A:enter", "A:exit", "B:enter"}},
        // Back over the same blocks: each is entered again on the way back.
        {"there and back",
         {{"A", {-100, 0}}, {"B", {0, 0}}, {"C", {100, 0}}},
         {{-100, 0}, {100, 0}, {-100, 0}},
         {"A:enter", "A:exit", "B:enter", "B:exit", "C:enter", "C:exit", "B:enter", "B:exit", "A:enter"}},
    };
    for (const Case& c : cases) {
        for (int perFrame : {1, int(c.stroke.size())}) {
            Board b;
            for (auto& [name, centre] : c.blocks)
                b.Block(name, centre);
            b.Stroke(c.stroke, perFrame);
            EXPECT_EQ(b.Crossings(), c.crossings) << c.name << ", " << perFrame << " reports per frame";
        }
    }
}

// The grid shrinks its blocks' touch areas by scaling them: a line through the margin that the
// scale took away does not enter the block.
TEST(EventSystem, StrokeHitAreasFollowTheDrawnScale) {
    struct Case {
        float y;
        Log crossings;
    };
    const Case cases[] = {
        {40, {"A:enter", "A:exit", "C:enter"}}, // B is 70 high when drawn: 40 is in its lost margin
        {30, {"A:enter", "A:exit", "B:enter", "B:exit", "C:enter"}},
    };
    for (const Case& c : cases) {
        Board b;
        b.Block("A", {-100, 0});
        b.Block("B", {0, 0}, 0.7f);
        b.Block("C", {100, 0});
        b.Stroke({{-100, c.y}, {100, c.y}}, 2);
        EXPECT_EQ(b.Crossings(), c.crossings) << "y " << c.y;
    }
}

namespace {
// Shrinks every block when the pointer goes down on it, as the grid does when a trace starts.
struct ShrinkAllOnDown : Component {
    std::vector<Object*> blocks;
    bool OnPointerDown(PointerEvent&) override {
        for (Object* o : blocks)
            o->rect().localScale = {0.7f, 0.7f, 1};
        return false;
    }
};
} // namespace

TEST(EventSystem, AShrinkOnDownCountsForTheRestOfTheSameFrame) {
    Board b;
    Object* a = b.Block("A", {-100, 0});
    Object* m = b.Block("B", {0, 0});
    Object* c = b.Block("C", {100, 0});
    a->AddComponent<ShrinkAllOnDown>()->blocks = {a, m, c};
    // Down at the top of A, then along its top edge, all in one frame: once shrunk, the line
    // runs above every block.
    b.Stroke({{-100, 40}, {100, 40}}, 2);
    EXPECT_EQ(b.log, (Log{"A:enter", "A:down", "A:exit", "A:up"}));
}

// Drags read the reports too: however they fall into frames, the content ends where the finger
// took it, and the press that became a drag is no click.
TEST(EventSystem, ADragSentAsFewReportsPerFrameScrollsTheSameAndIsNoClick) {
    for (int perFrame : {1, 4}) {
        Board b;
        Object* view = Object::Create("View", b.canvas);
        view->rect().SetFixed({0.5f, 0.5f}, {400, 200});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->vertical = false;
        scroll->inertia = false;
        Object* content = Object::Create("Content", view);
        content->rect().SetFixed({0, 0.5f}, {1200, 200});
        content->rect().pivot = {0, 0.5f};
        scroll->content = content;
        Object* cell = Object::Create("Cell", content);
        cell->rect().SetFixed({0, 0.5f}, {400, 100}, {200, 0});
        cell->AddComponent<Image>();
        int clicks = 0;
        cell->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        std::vector<Vec2> stroke;
        for (int i = 0; i <= 10; ++i)
            stroke.push_back({100.f - 30 * i, 0});
        b.Stroke(stroke, perFrame);
        EXPECT_EQ(clicks, 0) << perFrame << " reports per frame";
        // The drag starts at the first report past the threshold (70) and ends at -200.
        EXPECT_FLOAT_EQ(content->rect().anchoredPosition.x, -270) << perFrame << " reports per frame";
    }
}
