/*
 * Build flattens the live object trees into one list. It fits the root canvases first, sorts the
 * roots, then lets Walk descend each tree and append to items_, which the next Build clears.
 * DrawContext goes down by value, so alpha and clip gathered on an object reach its subtree but
 * not its siblings. KindOf tells Walk what each component means, and its answers outlive the
 * build.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListCulling.h"

Rect UiLayout::Item::HitRect() const { return ctx.clipped ? rect.Intersect(ctx.clip) : rect; }

// Output pixels are y down; the layout is y up.
static Rect Flip(const Rect& r, Vec2 screen) { return {r.x, screen.y - (r.y + r.h), r.w, r.h}; }

struct UiLayout::Walk {
    UiLayout& layout;
    // `parent` is the placement already resolved for the object above, null for a root; with the
    // cache on, each child resolves against it. An inactive or dying object ends the descent, so
    // its whole subtree is left out.
    void Visit(Object* o, const RectTransform::Placement* parent, DrawContext ctx, bool blocks) {
        if (!o->activeSelf() || o->IsDestroying()) return;
        const RectTransform& t = o->rect();
        const RectTransform::Placement& here = layout.cache ? t.ResolvedUnder(parent) : t.Resolved();
        // Graphics go in as found; the groups and masks of the same object apply to them all.
        size_t first = layout.items_.size();
        Shadow* shadow = nullptr;
        bool list = false;
        for (auto& c : o->components()) {
            Component* comp = c.get();
            if (!comp->enabled()) continue;
            switch (layout.KindOf(*comp)) {
            case Kind::Graphic:
                layout.items_.push_back({static_cast<Graphic*>(comp), {}, {}, false, nullptr});
                break;
            case Kind::Group: {
                auto* group = static_cast<CanvasGroup*>(comp);
                // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
                ctx.alpha *= group->alpha;
                // Once a group lets the pointer through, no group further down can make its
                // graphics hittable again.
                blocks = blocks && group->blocksRaycasts;
                break;
            }
            case Kind::Mask: {
                Rect mine = Flip(here.pixelRect, ctx.screen);
                // A nested mask can only narrow the clip, never widen it.
                ctx.clip = ctx.clipped ? ctx.clip.Intersect(mine) : mine;
                ctx.clipped = true;
                break;
            }
            case Kind::Shadow:
                // With several enabled shadows on an object, the first one counts.
                if (!shadow) shadow = static_cast<Shadow*>(comp);
                break;
            case Kind::List:
                list = true;
                break;
            case Kind::Other:
                break;
            }
        }
        Rect rect = Flip(here.pixelRect, ctx.screen);
        // Runs after the component loop, so a group or mask listed behind a graphic still counts,
        // and before the children, so everything from `first` on belongs to this object. Indices
        // stay good where push_back may have moved the items.
        for (size_t i = first; i < layout.items_.size(); ++i) {
            Item& item = layout.items_[i];
            item.ctx = ctx;
            item.rect = rect;
            item.hittable = item.graphic->raycastTarget && blocks;
            item.shadow = shadow;
        }
        const Rect whole{0, 0, ctx.screen.x, ctx.screen.y};
        const Rect view = ctx.clipped ? ctx.clip.Intersect(whole) : whole;
        for (int i = 0; i < o->childCount(); ++i) {
            Object* child = o->GetChild(i);
            // An item of a long list scrolled out of view: its subtree is not walked at all.
            if (list && child->activeSelf() && !child->IsDestroying()) {
                const RectTransform& ct = child->rect();
                const auto& at = layout.cache ? ct.ResolvedUnder(&here) : ct.Resolved();
                // A skipped child leaves no items, so it is neither drawn nor hit. `view` already
                // includes a mask on the list object itself.
                if (!MayShowIn(Flip(at.pixelRect, ctx.screen), view)) continue;
            }
            Visit(child, &here, ctx, blocks);
        }
    }
};

bool UiLayout::MayShowIn(const Rect& rect, const Rect& view) {
    // Half the longer side covers a turn about the centre, and 64 pixels more cover the rest. A
    // 100 × 40 rectangle gets m = 114 and so a reach of 328 × 268. Merely touching the view's edge
    // does not count.
    const float m = 0.5f * std::max(rect.w, rect.h) + 64;
    const Rect reach{rect.x - m, rect.y - m, rect.w + 2 * m, rect.h + 2 * m};
    const Rect seen = reach.Intersect(view);
    return seen.w > 0 && seen.h > 0;
}

UiLayout::Kind UiLayout::KindOf(const Component& c) {
    // A type's place in the class tree never changes: the casts are made once per type, not per
    // component and frame (a long list holds tens of thousands).
    const std::type_info* type = &typeid(c);
    auto it = kinds_.find(type);
    if (it != kinds_.end()) return it->second;
    Kind k = Kind::Other;
    // The first match wins, so a type that fitted two kinds would take the earlier one.
    if (dynamic_cast<const Graphic*>(&c))
        k = Kind::Graphic;
    else if (dynamic_cast<const CanvasGroup*>(&c))
        k = Kind::Group;
    else if (dynamic_cast<const RectMask*>(&c))
        k = Kind::Mask;
    else if (dynamic_cast<const Shadow*>(&c))
        k = Kind::Shadow;
    else if (dynamic_cast<const ListCulling*>(&c))
        k = Kind::List;
    return kinds_[type] = k;
}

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
        // A root without a canvas sorts as order 0.
        roots.push_back({canvas ? canvas->sortingOrder : 0, r.get()});
    }
    // Stable, so roots of equal order keep their order in the runtime: 0, 5, 0 becomes the two
    // zeros as they stood, then 5.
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
