#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

void Text::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    float a = color.a * tint.a * ctx.alpha;
    if (a <= 0.002f) return;
    Rect r = ScreenRect(ctx);
    float scale = rect().WorldMatrix().ScaleY();
    TextStyle st;
    st.font = font;
    st.color = (color * tint).WithAlpha(1);
    st.alignment = alignment;
    st.wrap = wrap;
    st.richText = richText;
    st.lineSpacing = lineSpacing;
    st.boxWidth = wrap ? int(r.w) : 0;
    st.pixelSize = std::max(1, int(std::lround(fontSize * scale)));
    st.pixelsPerUnit = scale;
    if (bestFit) {
        int minPx = std::max(1, int(std::lround(minSize * scale)));
        while (st.pixelSize > minPx) {
            Vec2 need = ctx.text->Measure(text, st);
            if (need.x <= r.w + 1 && need.y <= r.h + 1) break;
            st.pixelSize = std::max(minPx, int(st.pixelSize * 0.92f));
            st.pixelsPerUnit = fontSize > 0 ? float(st.pixelSize) / fontSize : scale;
        }
    }
    TextImage img = ctx.text->Render(text, st);
    if (!img.texture) return;
    int row = int(alignment) / 3, col = int(alignment) % 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - img.width) / 2 : r.x + r.w - img.width;
    if (st.wrap && st.boxWidth > 0) x = r.x + (r.w - img.width) / 2; // the image already spans the box
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - img.height) / 2 : r.y + r.h - img.height;
    Rect dst{std::round(x), std::round(y), float(img.width), float(img.height)};
    ctx.renderer->DrawTexture(*img.texture, dst, Color(1, 1, 1, a));
}
