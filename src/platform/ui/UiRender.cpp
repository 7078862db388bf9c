#include "platform/ui/UiRender.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace {
// How a shadow draws: a blurred rounded rectangle in the shadow colour, offset. A large one draws
// as nine pieces (corners and edges from a small raster, the inside a plain fill), so that its
// raster stays small whatever the size of what casts it.
struct ShadowLook {
    std::string id;
    int rasterW = 0, rasterH = 0;
    Rect rect;      // output pixels
    int margin = 0; // the corner pieces' size in pixels; 0: drawn whole
    Color colour;   // alpha included
};

ShadowLook LookOf(Image& img, const Shadow& sh, const DrawContext& ctx) {
    Rect base = img.ScreenRect(ctx);
    float scale = img.rect().WorldMatrix().ScaleY();
    Vec2 off{sh.effectDistance.x * scale, -sh.effectDistance.y * scale};
    float blur = std::max(0.f, sh.softness * scale * 0.5f);
    float ratio = img.sprite.empty() && img.rounded > 0
                      ? std::min(0.5f, img.rounded * scale / std::max(1.f, std::min(base.w, base.h)))
                      : 0.2f;
    ShadowLook look;
    look.rect = {base.x + off.x - 2 * blur, base.y + off.y - 2 * blur, base.w + 4 * blur, base.h + 4 * blur};
    look.colour = sh.effectColor;
    look.colour.a *= ctx.alpha * img.color.a;
    // The corner piece holds the blur outside the edge, and the corner's curve or the blur inside.
    const float radius = ratio * std::min(base.w, base.h);
    const int m = int(std::ceil(2 * blur + std::max(radius, 3 * blur) + 1));
    const int nine = 2 * m + 2;
    char id[64];
    if (look.rect.w >= nine + 4 && look.rect.h >= nine + 4) {
        std::snprintf(id, sizeof id, "shape:shadow:%.3f:%.3f", radius / std::max(1.f, nine - 4 * blur),
                      blur / nine);
        look.rasterW = look.rasterH = nine;
        look.margin = m;
    } else {
        std::snprintf(id, sizeof id, "shape:shadow:%.3f:%.3f", ratio,
                      blur / std::max(1.f, std::min(look.rect.w, look.rect.h)));
        look.rasterW = int(look.rect.w + 0.5f);
        look.rasterH = int(look.rect.h + 0.5f);
    }
    look.id = id;
    return look;
}

void PrefetchShadow(Image& img, const Shadow& sh, DrawContext& ctx) {
    ShadowLook look = LookOf(img, sh, ctx);
    ctx.sprites->Prefetch(look.id, look.rasterW, look.rasterH, look.colour);
}

void DrawShadow(Image& img, const Shadow& sh, DrawContext& ctx) {
    ShadowLook look = LookOf(img, sh, ctx);
    SpriteDraw d = ctx.sprites->Draw(look.id, look.rasterW, look.rasterH, look.colour);
    if (!d) return;
    const Color tint(d.tint.r, d.tint.g, d.tint.b, look.colour.a);
    const Rect& r = look.rect;
    if (look.margin == 0) {
        ctx.renderer->DrawTexture(*d.texture, r, tint);
        return;
    }
    DrawNinePieces(*ctx.renderer, *d.texture, look.rasterW, look.margin, r, tint, look.colour);
}
} // namespace

void UiRender::PrefetchAll(Runtime& rt, Renderer& renderer) { Walk(rt, renderer, false); }

void UiRender::DrawAll(Runtime& rt, Renderer& renderer) { Walk(rt, renderer, true); }

void UiRender::Walk(Runtime& rt, Renderer& renderer, bool draw) {
    Vec2 screen = renderer.OutputSize();
    if (draw) {
        renderer.SetClip(std::nullopt);
        renderer.Clear(background);
    }
    if (rt.sprites) rt.sprites->NextFrame();
    if (rt.text) rt.text->NextFrame();
    const std::vector<UiLayout::Item>& items = rt.layout->Build(screen);
    // Hidden by a group (a popup waiting to be shown): nothing to draw, shadow included.
    // Out of view (a long list scrolled away, off the screen or outside its mask): nothing of it shows
    // either, and its text is not laid out. The margin covers what may reach past the rectangle:
    // shadows, rotation, overflowing text.
    const Rect whole{0, 0, screen.x, screen.y};
    auto hidden = [&whole](const UiLayout::Item& item) {
        if (item.ctx.alpha <= 0.002f) return true;
        // Shrunk to nothing (a badge at scale 0): renderers would still round it up to a pixel.
        if (item.rect.w < 0.5f || item.rect.h < 0.5f) return true;
        // Particles left behind by an emitter that moved away: only its mask says they are out of view.
        if (!item.graphic->DrawsNearItsRect())
            return item.ctx.clipped && !UiLayout::MayShowIn(item.rect, item.ctx.clip);
        return !UiLayout::MayShowIn(item.rect, item.ctx.clipped ? item.ctx.clip.Intersect(whole) : whole);
    };
    // Everything the frame draws asks for its rasters first, so that new ones are made side by side.
    if (rt.sprites)
        for (const UiLayout::Item& item : items) {
            if (hidden(item)) continue;
            DrawContext ctx = item.ctx;
            if (item.shadow)
                if (auto* img = dynamic_cast<Image*>(item.graphic)) PrefetchShadow(*img, *item.shadow, ctx);
            item.graphic->Prefetch(ctx);
        }
    if (!draw) return;
    bool clipOn = false;
    for (const UiLayout::Item& item : items) {
        if (hidden(item)) continue;
        DrawContext ctx = item.ctx;
        if (ctx.clipped) {
            renderer.SetClip(ctx.clip);
            clipOn = true;
        } else if (clipOn) {
            renderer.SetClip(std::nullopt);
            clipOn = false;
        }
        if (item.shadow && ctx.sprites)
            if (auto* img = dynamic_cast<Image*>(item.graphic)) DrawShadow(*img, *item.shadow, ctx);
        item.graphic->Draw(ctx);
    }
    renderer.SetClip(std::nullopt);
    renderer.Finish();
}
