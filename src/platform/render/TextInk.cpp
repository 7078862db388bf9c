#include "platform/render/TextInk.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"

TextInk InkOf(FontLibrary& fonts, const TextLayout& layout, TextAnchor alignment, int marginTop,
              int marginBottom) {
    TextInk out;
    out.width = layout.textureWidth;
    out.boxHeight = layout.boxHeight;
    out.marginTop = marginTop;
    out.height = marginTop + layout.boxHeight + marginBottom;
    for (const TextGlyph& g : layout.glyphs) {
        out.chars += g.ch;
        out.colours.push_back(g.color);
    }
    const int col = int(alignment) % 3;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        auto [a, b] = layout.lines[li];
        const int lineWidth = layout.lineWidths[li];
        // The same pen start as the rasterizer's.
        int x = col == 0   ? 1
                : col == 1 ? (layout.textureWidth - lineWidth) / 2
                           : layout.textureWidth - 1 - lineWidth;
        const int baseline = marginTop + int(li) * layout.step + layout.ascent;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool any = false;
        for (size_t i = a; i < b; ++i) {
            const TextGlyph& g = layout.glyphs[i];
            if (g.ch == U'\n' || IsInvisibleControl(g.ch)) continue;
            TTF_Font* f = fonts.Open(layout.asset->chain[g.face], g.size);
            int minx, maxx, miny, maxy, adv = 0;
            if (f && TTF_GlyphMetrics32(f, g.ch, &minx, &maxx, &miny, &maxy, &adv) == 0 && maxx > minx &&
                maxy > miny) {
                const float gx0 = float(x + minx), gx1 = float(x + maxx);
                const float gy0 = float(baseline - maxy), gy1 = float(baseline - miny);
                if (!any) x0 = gx0, x1 = gx1, y0 = gy0, y1 = gy1;
                x0 = std::min(x0, gx0), x1 = std::max(x1, gx1), y0 = std::min(y0, gy0),
                y1 = std::max(y1, gy1);
                any = true;
            }
            x += g.advance;
        }
        out.lines.push_back({a, b, any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{}});
    }
    return out;
}
