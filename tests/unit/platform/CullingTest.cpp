// What a frame draws of a long list: everything the view shows, nothing far outside it, and text
// rendered once however many labels a frame holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ListCulling.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRender.h"

namespace {
// Notes its object's name whenever it is drawn.
struct Probe : Graphic {
    std::set<std::string>* drawn = nullptr;
    void Draw(DrawContext&) override { drawn->insert(object()->name); }
};

// A 720 × 1280 screen drawn in software, with a masked list of rows 100 units apart (each a probe and
// a label) in a 400-unit viewport, and more rows hanging below the screen outside any mask.
struct ListScreen : Scene {
    PixmanRenderer renderer{720, 1280};
    FontLibrary fonts;
    TextRenderer text{renderer, fonts, 0};
    std::set<std::string> drawn;
    Object* viewport;
    ScrollRect* scroll;
    static constexpr int kRows = 60;
    static constexpr Rect kView{160, 440, 400, 400}; // output pixels, y down
    // `culled`: the list's items that are out of view are left out of the layout as a whole.
    explicit ListScreen(bool culled) {
        rt.renderer = &renderer;
        rt.text = &text;
        viewport = Object::Create("Viewport", canvas);
        viewport->rect().SetFixed({0.5f, 0.5f}, {400, 400});
        viewport->AddComponent<RectMask>();
        Object* content = Object::Create("Content", viewport);
        content->rect().anchorMin = {0, 1};
        content->rect().anchorMax = {1, 1};
        content->rect().pivot = {0.5f, 1};
        content->rect().sizeDelta = {0, 100.f * kRows};
        scroll = viewport->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        if (culled) content->AddComponent<ListCulling>();
        for (int i = 0; i < kRows; ++i)
            Row(content, "Row" + std::to_string(i), {0, -50 - 100.f * i}, {0.5f, 1});
        // Unmasked, below the bottom edge: the first row reaches 20 units onto the screen.
        for (int i = 0; i < 10; ++i)
            Row(canvas, "Below" + std::to_string(i), {0, -640 - 20 - 100.f * i}, {0.5f, 0.5f});
    }
    void Row(Object* parent, const std::string& name, Vec2 pos, Vec2 anchor) {
        Object* row = Object::Create(name, parent);
        row->rect().SetFixed(anchor, {300, 80}, pos);
        row->AddComponent<Probe>()->drawn = &drawn;
        Object* label = Object::Create(name + "Label", row);
        label->rect().Stretch();
        label->AddComponent<Text>()->text = name;
    }
    // Draws one frame from an empty text cache; returns how many texts it rendered.
    size_t Frame() {
        drawn.clear();
        text.Clear();
        const size_t before = text.rendered();
        UiRender::DrawAll(rt, renderer);
        return text.rendered() - before;
    }
};
} // namespace

// Scrolled anywhere along the list, every row that shows any pixel in the viewport is drawn, a row
// half across its edge included; rows far outside it (or below the screen) are neither drawn nor
// have their text rendered. Hits still find what is under the pointer. The same when the list
// leaves its items out of view out of the layout.
TEST(Culling, ALongListDrawsWhatTheViewShowsAndOnlyThat) {
    for (bool culled : {false, true}) {
        ListScreen s(culled);
        for (float position : {1.f, 0.83f, 0.5f, 0.21f, 0.f}) {
            s.scroll->SetNormalizedPosition({0, position});
            SCOPED_TRACE(std::string(culled ? "culled list" : "plain list") + " scrolled to " +
                         std::to_string(position));
            const size_t texts = s.Frame();
            const std::vector<UiLayout::Item>& items = s.rt.layout->items();
            size_t probes = 0, halfIn = 0;
            for (const UiLayout::Item& item : items) {
                if (!dynamic_cast<Probe*>(item.graphic)) continue;
                ++probes;
                const std::string& name = item.graphic->object()->name;
                const bool masked = name.starts_with("Row");
                const Rect view = masked ? ListScreen::kView : Rect{0, 0, 720, 1280};
                const Rect seen = item.rect.Intersect(view);
                const bool shows = seen.w > 0 && seen.h > 0;
                const float gap =
                    std::max({view.y - (item.rect.y + item.rect.h), item.rect.y - (view.y + view.h), 0.f});
                if (shows) {
                    EXPECT_TRUE(s.drawn.count(name)) << name << " shows but was not drawn";
                }
                if (gap > 300) {
                    EXPECT_FALSE(s.drawn.count(name)) << name << " is far out of view but was drawn";
                }
                if (shows && seen.h < item.rect.h) {
                    ++halfIn;
                    // The pointer hits the part inside the view, and nothing of it outside.
                    const Vec2 inside{seen.x + seen.w / 2, 1280 - (seen.y + seen.h / 2)};
                    Object* hit = s.rt.events->Raycast(inside);
                    EXPECT_EQ(hit ? hit->name : "", name) << "a hit on the visible part of " << name;
                }
            }
            if (culled)
                EXPECT_LT(probes, size_t(20 + 10)) << "only the rows around the view are in the layout";
            else
                EXPECT_EQ(probes, size_t(ListScreen::kRows + 10)) << "every row is still in the layout";
            EXPECT_GE(halfIn, 1u) << "a row across an edge of the view";
            EXPECT_LT(s.drawn.size(), 20u) << "only the rows around the view";
            EXPECT_EQ(texts, s.drawn.size()) << "a label is rendered exactly when its row is drawn";
        }
        s.Frame();
        EXPECT_TRUE(s.drawn.count("Below0")) << "reaches onto the screen";
        EXPECT_FALSE(s.drawn.count("Below9")) << "far below the screen";
    }
}

// A frame with more labels than the cache's own limits keeps them all: the next frames render none,
// however small the limits; what no recent frame drew goes once the frames move on to fewer labels.
TEST(Culling, TheTextCacheHoldsWhatAFrameDraws) {
    PixmanRenderer renderer{1400, 1000};
    FontLibrary fonts;
    TextRenderer text{renderer, fonts, 0};
    text.maxEntries = 600;
    text.budgetBytes = 1; // every texture is over budget: only recent use keeps them
    TextStyle st;
    st.pixelSize = 12;
    st.color = Color::Black();
    auto frame = [&](int first, int count) {
        text.NextFrame();
        const size_t before = text.rendered();
        for (int i = first; i < first + count; ++i)
            if (!text.Draw("label " + std::to_string(1000 + i), st).image.texture)
                ADD_FAILURE() << "no texture";
        return text.rendered() - before;
    };
    EXPECT_EQ(frame(0, 800), 800u) << "the first frame renders every label";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(0, 800), 0u) << "frame " << i + 2 << " renders nothing again";
    EXPECT_EQ(frame(5000, 100), 100u) << "fewer, other labels";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(5000, 100), 0u);
    EXPECT_LE(text.cache().size(), 200u) << "the labels no recent frame drew are gone";
}
