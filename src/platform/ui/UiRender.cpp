#include "platform/ui/UiRender.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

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
    SpriteDraw d = ctx.sprites ? ctx.sprites->Draw(id, int(r.w + 0.5f), int(r.h + 0.5f), c) : SpriteDraw{};
    if (d)
        ctx.renderer->DrawTexture(*d.texture, r,
                                  Color(d.tint.r, d.tint.g, d.tint.b, c.a * ctx.alpha * img.color.a));
}

void UiRender::DrawAll(Runtime& rt, Renderer& renderer) {
    Vec2 screen = renderer.OutputSize();
    renderer.SetClip(std::nullopt);
    renderer.Clear(background);
    if (rt.sprites) rt.sprites->NextFrame();
    bool clipOn = false;
    for (const UiLayout::Item& item : rt.layout->Build(screen)) {
        DrawContext ctx = item.ctx;
        // Hidden by a group (a popup waiting to be shown): nothing to draw, shadow included.
        if (ctx.alpha <= 0.002f) continue;
        if (ctx.clipped) {
            renderer.SetClip(ctx.clip);
            clipOn = true;
        } else if (clipOn) {
            renderer.SetClip(std::nullopt);
            clipOn = false;
        }
        if (item.shadow)
            if (auto* img = dynamic_cast<Image*>(item.graphic)) DrawShadow(*img, *item.shadow, ctx);
        item.graphic->Draw(ctx);
    }
    renderer.SetClip(std::nullopt);
}
