#include "platform/ui/UiRender.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

Color UiRender::background = Color::RGBA8(0xFF, 0xF4, 0xE6);

namespace {
void WalkObject(Object* o, DrawContext ctx, bool blocks,
                const std::function<void(const UiRender::Visit&)>& fn) {
    if (!o->activeSelf() || o->IsDestroying()) return;
    for (auto& c : o->components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            ctx.alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    if (auto* m = o->GetComponent<RectMask>(); m && m->enabled()) {
        Rect r = o->rect().PixelRect();
        Rect mine{r.x, ctx.screen.y - (r.y + r.h), r.w, r.h};
        ctx.clip = ctx.clipped ? ctx.clip.Intersect(mine) : mine;
        ctx.clipped = true;
    }
    for (auto& c : o->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) fn({g, ctx, blocks});
    for (int i = 0; i < o->childCount(); ++i)
        WalkObject(o->GetChild(i), ctx, blocks, fn);
}
} // namespace

void UiRender::Walk(Runtime& rt, Vec2 screen, const std::function<void(const Visit&)>& fn) {
    std::vector<std::pair<int, Object*>> roots;
    for (auto& r : rt.roots()) {
        if (!r->activeSelf() || r->IsDestroying()) continue;
        auto* canvas = r->GetComponent<Canvas>();
        if (canvas) canvas->FitToScreen(screen);
        roots.push_back({canvas ? canvas->sortingOrder : 0, r.get()});
    }
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    DrawContext ctx;
    ctx.screen = screen;
    ctx.renderer = rt.renderer;
    ctx.sprites = rt.sprites;
    ctx.text = rt.text;
    for (auto& [order, obj] : roots)
        WalkObject(obj, ctx, true, fn);
}

static void DrawShadow(Image& img, const Shadow& sh, DrawContext& ctx) {
    // One soft, blurred copy of the image's rounded shape, offset and in the shadow colour.
    Rect base = img.ScreenRect(ctx);
    float scale = img.rect().WorldMatrix().ScaleY();
    Vec2 off{sh.effectDistance.x * scale, -sh.effectDistance.y * scale};
    float blur = std::max(0.f, sh.softness * scale * 0.5f);
    float ratio = img.sprite.empty() && img.rounded > 0
                      ? std::min(0.5f, img.rounded * scale / std::max(1.f, std::min(base.w, base.h)))
                      : 0.2f;
    char id[64];
    std::snprintf(id, sizeof id, "shape:shadow:%.3f:%.1f", ratio, blur);
    Rect r{base.x + off.x - 2 * blur, base.y + off.y - 2 * blur, base.w + 4 * blur, base.h + 4 * blur};
    Color c = sh.effectColor;
    Texture* t = ctx.sprites ? ctx.sprites->Get(id, int(r.w + 0.5f), int(r.h + 0.5f), c) : nullptr;
    if (t) ctx.renderer->DrawTexture(*t, r, Color(1, 1, 1, c.a * ctx.alpha * img.color.a));
}

void UiRender::DrawAll(Runtime& rt, Renderer& renderer) {
    Vec2 screen = renderer.OutputSize();
    renderer.SetClip(std::nullopt);
    renderer.Clear(background);
    bool clipOn = false;
    Walk(rt, screen, [&](const Visit& v) {
        DrawContext ctx = v.ctx;
        if (ctx.clipped) {
            renderer.SetClip(ctx.clip);
            clipOn = true;
        } else if (clipOn) {
            renderer.SetClip(std::nullopt);
            clipOn = false;
        }
        if (auto* sh = v.graphic->gameObject()->GetComponent<Shadow>(); sh && sh->enabled())
            if (auto* img = dynamic_cast<Image*>(v.graphic)) DrawShadow(*img, *sh, ctx);
        v.graphic->Draw(ctx);
    });
    renderer.SetClip(std::nullopt);
}
