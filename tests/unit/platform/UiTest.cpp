/*
 * Checks, mostly on a 720 × 1280 screen where one canvas unit is one pixel, where rectangles land,
 * how the canvas scale is chosen and which object a pointer reaches. The click, crossing and drag
 * tests set the polled input and run one frame per step, so a press or release comes from the
 * change in the held state between two frames. Of overlapping boxes under one parent, the one
 * created later is on top and takes the hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ScrollRect.h"

TEST(RectTransform, AnchorsPivotAndScale) {
    Scene s;
    Object* panel = Object::Create("Panel", s.canvas);
    panel->rect().Stretch(20, 40, 20, 40); // 680 × 1200
    EXPECT_EQ(panel->rect().Size(), Vec2(680, 1200));
    Object* corner = Object::Create("Corner", panel);
    corner->rect().SetFixed({1, 1}, {100, 50}, {-10, -10});
    // With the pivot on the anchored corner, the -10 offsets run from corner to corner: the right
    // edge lands at 690 and the top at 1230, y counting up.
    corner->rect().pivot = {1, 1};
    Rect r = corner->rect().PixelRect();
    EXPECT_FLOAT_EQ(r.x + r.w, 720 - 20 - 10);
    EXPECT_FLOAT_EQ(r.y + r.h, 1280 - 40 - 10);
    panel->rect().localScale = {0.5f, 0.5f, 1};
    r = corner->rect().PixelRect();
    EXPECT_FLOAT_EQ(r.w, 50) << "the parent's scale shrinks the child as drawn";
}

TEST(RectTransform, WorldPositionIsCameraUnits) {
    Scene s;
    Image* b = s.Box("b", {0, 0});
    EXPECT_NEAR(b->rect().position().x, 0, 1e-4);
    // 1280 pixels over 10 units make 128 per unit: 128 right of the centre and 320 below it.
    b->rect().SetPosition({1, -2.5f, 0}); // 10 units span the screen height
    EXPECT_NEAR(b->rect().PixelPosition().x, 360 + 128, 1e-3);
    EXPECT_NEAR(b->rect().PixelPosition().y, 640 - 320, 1e-3);
}

TEST(CanvasScaler, BlendsWidthAndHeight) {
    CanvasScaler sc;
    EXPECT_FLOAT_EQ(sc.ScaleFor({1080, 1920}), 1.5f);
    sc.matchWidthOrHeight = 1;
    EXPECT_NEAR(sc.ScaleFor({1080, 2340}), 2340.f / 1280, 1e-5);
    sc.matchWidthOrHeight = 0.5f;
    // The width ratio is 1440 / 720 = 2 and the height ratio 1; halfway is their geometric mean,
    // not 1.5.
    EXPECT_NEAR(sc.ScaleFor({1440, 1280}), std::sqrt(2.f), 1e-5);
}

TEST(EventSystem, ClickGoesToTopmostAndOnlyWhenReleasedOver) {
    Scene s;
    int backClicks = 0, frontClicks = 0;
    auto* back = s.Box("Back", {0, 0}, {300, 300})->object()->AddComponent<Button>();
    back->onClick.AddListener([&] { ++backClicks; });
    auto* front = s.Box("Front", {0, 0})->object()->AddComponent<Button>();
    front->onClick.AddListener([&] { ++frontClicks; });
    s.Pointer({0, 0}, true);
    s.Pointer({0, 0}, false);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Pressed on the front, released elsewhere: no click.
    s.Pointer({0, 0}, true);
    // (120, 120) is outside Front, which reaches 50 from the centre, but inside Back, which
    // reaches 150: Back lies under the release yet gets no click, as the press was not its own.
    s.Pointer({120, 120}, true);
    s.Pointer({120, 120}, false);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Not interactable under a canvas group.
    front->object()->AddComponent<CanvasGroup>()->interactable = false;
    s.Pointer({0, 0}, true);
    s.Pointer({0, 0}, false);
    EXPECT_EQ(frontClicks, 1);
}

TEST(EventSystem, HeldPointerEntersEveryTargetItCrosses) {
    Scene s;
    std::vector<std::string> log;
    // The boxes are 100 wide and 150 apart, so they never overlap and each step below lands on
    // exactly one.
    for (auto [name, x] : {std::pair{"A", -150.f}, {"B", 0.f}, {"C", 150.f}}) {
        auto* r = s.Box(name, {x, 0})->object()->AddComponent<Recorder>();
        r->log = &log;
    }
    s.Pointer({-150, 0}, true);
    s.Pointer({0, 0}, true);
    s.Pointer({150, 0}, true);
    s.Pointer({150, 0}, false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "C:enter",
                                             "A:up"}))
        << "a press does not capture the pointer; the up goes to the object that took the down";
}

TEST(EventSystem, HitAreaFollowsScale) {
    Scene s;
    Image* b = s.Box("b", {0, 0});
    EXPECT_EQ(s.rt.events->Raycast(Scene::Px({45, 0})), b->object());
    // Half the width drops from 50 to 35, so 45 now misses and 30 still hits, with no frame run in
    // between.
    b->rect().localScale = {0.7f, 0.7f, 1};
    EXPECT_EQ(s.rt.events->Raycast(Scene::Px({45, 0})), nullptr);
    EXPECT_EQ(s.rt.events->Raycast(Scene::Px({30, 0})), b->object());
}

TEST(ScrollRect, DragMovesContentAndSuppressesClick) {
    Scene s;
    Image* view = s.Box("View", {0, 0}, {400, 200});
    view->object()->AddComponent<RectMask>();
    auto* scroll = view->object()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    Object* content = Object::Create("Content", view->object());
    content->rect().SetFixed({0, 0.5f}, {1200, 200});
    content->rect().pivot = {0, 0.5f};
    scroll->content = content;
    int clicks = 0;
    auto* cell = s.Box("Cell", {60, 0}, {100, 100}, content)->object()->AddComponent<Button>();
    // Anchored to the content's left edge, the cell is centred at -200 + 60 = -140, right where
    // the drag starts.
    cell->object()->rect().anchorMin = cell->object()->rect().anchorMax = {0, 0.5f};
    cell->onClick.AddListener([&] { ++clicks; });
    std::vector<Vec2> reported;
    scroll->onValueChanged.AddListener([&](Vec2 p) { reported.push_back(p); });

    Vec2 start{-140, 0};
    s.Pointer(start, true);
    // Ten steps of 30 go 300 to the left, and View ends at -200, so most of the drag happens with
    // the pointer outside it.
    for (int i = 1; i <= 10; ++i)
        s.Pointer({start.x - 30.f * i, 0}, true);
    s.Pointer({start.x - 300, 0}, false);
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
    EXPECT_LT(content->rect().anchoredPosition.x, -200);
    ASSERT_FALSE(reported.empty());
    EXPECT_GT(reported.back().x, 0.2f);
    // Past the end, the elastic edge pulls the content back.
    scroll->SetNormalizedPosition({1.3f, 0});
    // The content can travel 1200 - 400 = 800, so 1.3 is 240 too far; two seconds of frames with
    // the pointer released and off the view let it settle.
    for (int i = 0; i < 120; ++i)
        s.Pointer({300, 300}, false);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 0.01f);
}
