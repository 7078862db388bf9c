#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

Rect UiLayout::Item::HitRect() const { return ctx.clipped ? rect.Intersect(ctx.clip) : rect; }

// Output pixels are y down; the layout is y up.
static Rect Flip(const Rect& r, Vec2 screen) { return {r.x, screen.y - (r.y + r.h), r.w, r.h}; }

struct UiLayout::Walk {
    UiLayout& layout;
    void Visit(Object* o, const RectTransform::Placement* parent, DrawContext ctx, bool blocks) {
        if (!o->activeSelf() || o->IsDestroying()) return;
        const RectTransform& t = o->rect();
        const RectTransform::Placement& here = layout.cache ? t.ResolvedUnder(parent) : t.Resolved();
        // Graphics go in as found; the groups and masks of the same object apply to them all.
        size_t first = layout.items_.size();
        Shadow* shadow = nullptr;
        for (auto& c : o->components()) {
            Component* comp = c.get();
            if (!comp->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(comp)) {
                layout.items_.push_back({g, {}, {}, false, nullptr});
            } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
                ctx.alpha *= group->alpha;
                blocks = blocks && group->blocksRaycasts;
            } else if (dynamic_cast<RectMask*>(comp)) {
                Rect mine = Flip(here.pixelRect, ctx.screen);
                ctx.clip = ctx.clipped ? ctx.clip.Intersect(mine) : mine;
                ctx.clipped = true;
            } else if (auto* s = dynamic_cast<Shadow*>(comp); s && !shadow) {
                shadow = s;
            }
        }
        Rect rect = Flip(here.pixelRect, ctx.screen);
        for (size_t i = first; i < layout.items_.size(); ++i) {
            Item& item = layout.items_[i];
            item.ctx = ctx;
            item.rect = rect;
            item.hittable = item.graphic->raycastTarget && blocks;
            item.shadow = shadow;
        }
        for (int i = 0; i < o->childCount(); ++i)
            Visit(o->GetChild(i), &here, ctx, blocks);
    }
};

Vec2 UiLayout::ScreenSize() const {
    if (runtime_.renderer) return runtime_.renderer->OutputSize();
    return {float(runtime_.device.screenWidth), float(runtime_.device.screenHeight)};
}

void UiLayout::FitRootCanvases(Vec2 screen) {
    for (auto& r : runtime_.roots())
        if (r->activeSelf() && !r->IsDestroying())
            if (auto* canvas = r->GetComponent<Canvas>()) canvas->FitToScreen(screen);
}

const std::vector<UiLayout::Item>& UiLayout::Build(Vec2 screen) {
    items_.clear();
    FitRootCanvases(screen);
    std::vector<std::pair<int, Object*>> roots;
    for (auto& r : runtime_.roots()) {
        if (!r->activeSelf() || r->IsDestroying()) continue;
        auto* canvas = r->GetComponent<Canvas>();
        roots.push_back({canvas ? canvas->sortingOrder : 0, r.get()});
    }
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    DrawContext ctx;
    ctx.screen = screen;
    ctx.renderer = runtime_.renderer;
    ctx.sprites = runtime_.sprites;
    ctx.text = runtime_.text;
    Walk walk{*this};
    for (auto& [order, obj] : roots)
        walk.Visit(obj, nullptr, ctx, true);
    return items_;
}
