/*
 * Draws an image as a plain fill, a whole sprite or nine pieces of a small raster. LookNow settles
 * the sprite id, rectangle, colour and raster size, or returns nothing when the image would be
 * practically invisible. Prefetch and Draw both go through it, so they ask the sprite cache for
 * the same raster as long as the image has not changed in between.
 */
#include "platform/ui/Image.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextRenderer.h"

// Without a current runtime or a sprite cache, the size falls back to 100 × 100 times the scale.
void Image::SetNativeSize(float scale) {
    Runtime* rt = Runtime::TryCurrent();
    Vec2 n{100, 100};
    if (rt && rt->sprites) n = rt->sprites->NaturalSize(sprite);
    rect().sizeDelta = {n.x * scale, n.y * scale};
}

std::optional<Image::Look> Image::LookNow(DrawContext& ctx) {
    Color c = color * tint;
    c.a *= ctx.alpha;
    if (c.a <= 0.002f) return std::nullopt;
    Rect r = ScreenRect(ctx);
    if (r.w < 0.5f || r.h < 0.5f) return std::nullopt;
    float angle = 0;
    // Rotations add up along the parents; a nonzero sum rules out the nine pieces below, which are
    // drawn without an angle.
    for (const Object* o = object(); o; o = o->parent())
        angle += o->rect().localRotation;
    Look look{sprite, r, c, angle};
    float scale = rect().WorldMatrix().ScaleY();
    if (look.id.empty() && rounded > 0) {
        char buf[48];
        const float shorter = std::max(1.f, std::min(r.w, r.h));
        // Capped at half the shorter side: a 40 × 20 rectangle asking for 15 pixels gets 10.
        const float radius = std::min(0.5f * shorter, rounded * scale);
        // Large and upright: corners and edges from a small square raster, the inside a fill.
        const int m = int(std::ceil(radius)) + 1, nine = 2 * m + 2;
        // A radius of 10 gives m = 11 and nine = 24, so the rectangle must be at least 28 pixels
        // each way; the id then holds 10 / 24, or 0.417.
        if (angle == 0 && r.w >= nine + 4 && r.h >= nine + 4) {
            std::snprintf(buf, sizeof buf, "shape:rrect:%.3f", radius / nine);
            look.rasterW = look.rasterH = nine;
            look.margin = m;
        } else {
            std::snprintf(buf, sizeof buf, "shape:rrect:%.3f", radius / shorter);
        }
        look.id = buf;
    }
    if (!look.id.empty() && preserveAspect) look.rect = FitInside(r, ctx.sprites->NaturalSize(look.id));
    if (look.margin == 0) {
        // Taken after the aspect fit, so the raster matches the fitted rectangle and not the full
        // one.
        look.rasterW = int(std::lround(look.rect.w));
        look.rasterH = int(std::lround(look.rect.h));
    }
    return look;
}

void Image::Prefetch(DrawContext& ctx) {
    if (!ctx.sprites) return;
    if (auto look = LookNow(ctx); look && !look->id.empty())
        ctx.sprites->Prefetch(look->id, look->rasterW, look->rasterH, look->colour);
}

void Image::Draw(DrawContext& ctx) {
    auto look = LookNow(ctx);
    if (!look) return;
    const Color c = look->colour;
    // The colour is baked into the sprite once it settles; until then the sprite is tinted.
    SpriteDraw d = look->id.empty() || !ctx.sprites
                       ? SpriteDraw{}
                       : ctx.sprites->Draw(look->id, look->rasterW, look->rasterH, c);
    if (!d) {
        // A plain fill, or the colour where a sprite cannot be read; a sprite still being made draws
        // nothing for now.
        if (look->id.empty() || !ctx.sprites || ctx.sprites->Unreadable(look->id))
            ctx.renderer->FillRect(look->rect, c);
        return;
    }
    // The cache decides the tint's red, green and blue, while the alpha always comes from the
    // look, so group fades still apply.
    const Color tint(d.tint.r, d.tint.g, d.tint.b, c.a);
    if (look->margin > 0)
        DrawNinePieces(*ctx.renderer, *d.texture, look->rasterW, look->margin, look->rect, tint, c);
    else
        ctx.renderer->DrawTexture(*d.texture, look->rect, tint, look->angle);
}
