#include "platform/ui/Image.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextRenderer.h"

void Image::SetNativeSize(float scale) {
    Runtime* rt = Runtime::TryCurrent();
    Vec2 n{100, 100};
    if (rt && rt->sprites) n = rt->sprites->NaturalSize(sprite);
    rect().sizeDelta = {n.x * scale, n.y * scale};
}

void Image::Draw(DrawContext& ctx) {
    Color c = color * tint;
    c.a *= ctx.alpha;
    if (c.a <= 0.002f) return;
    Rect r = ScreenRect(ctx);
    if (r.w < 0.5f || r.h < 0.5f) return;
    float angle = 0;
    for (const Object* o = object(); o; o = o->parent())
        angle += o->rect().localRotation;
    std::string id = sprite;
    float scale = rect().WorldMatrix().ScaleY();
    if (id.empty() && rounded > 0) {
        char buf[48];
        float ratio = std::min(0.5f, rounded * scale / std::max(1.f, std::min(r.w, r.h)));
        std::snprintf(buf, sizeof buf, "shape:rrect:%.3f", ratio);
        id = buf;
    }
    if (id.empty()) {
        ctx.renderer->FillRect(r, c);
        return;
    }
    if (preserveAspect) {
        Vec2 n = ctx.sprites->NaturalSize(id);
        float k = std::min(r.w / n.x, r.h / n.y);
        Rect fit{r.x + (r.w - n.x * k) / 2, r.y + (r.h - n.y * k) / 2, n.x * k, n.y * k};
        r = fit;
    }
    // The colour is baked into the sprite once it settles; until then the sprite is tinted.
    SpriteDraw d = ctx.sprites->Draw(id, int(std::lround(r.w)), int(std::lround(r.h)), c);
    if (!d) {
        ctx.renderer->FillRect(r, c);
        return;
    }
    ctx.renderer->DrawTexture(*d.texture, r, Color(d.tint.r, d.tint.g, d.tint.b, c.a), angle);
}
