/*
 * Finds where the ink of a laid-out text falls, line by line, by drawing each run with SDL_ttf
 * onto a temporary surface and scanning its pixels. Each line is split into runs of one face,
 * colour and size; a pen position moves right from run to run, and the inked rectangles are
 * shifted to it and united. Results are in pixels of the whole image, top margin included.
 */
#include "platform/render/TextInk.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"

namespace {
// The rows and columns of a drawn run that hold ink; empty when none do.
Rect InkedPixels(SDL_Surface* s) {
    // The bounds start inside out, so x1 still at -1 after the scan means no pixel had any alpha.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
    }
    // The bounds are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
    return x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}
} // namespace

TextInk InkOf(FontLibrary& fonts, const TextLayout& layout, TextAnchor alignment, int marginTop,
              int marginBottom) {
    TextInk out;
    out.width = layout.textureWidth;
    out.boxHeight = layout.boxHeight;
    out.marginTop = marginTop;
    out.height = marginTop + layout.boxHeight + marginBottom;
    // Invisible controls are copied too, so the lines' glyph indices also fit `chars` and
    // `colours`.
    for (const TextGlyph& g : layout.glyphs) {
        out.chars += g.ch;
        out.colours.push_back(g.color);
    }
    // The remainder picks left, centre or right. In a texture 200 wide, a line of 120 starts at 1,
    // 40 or 79, the outer two keeping one pixel free at the edge.
    const int col = int(alignment) % 3;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        auto [a, b] = layout.lines[li];
        const int lineWidth = layout.lineWidths[li];
        // Runs drawn and placed as the rasterizer draws and places them: the font shapes a run and
        // shifts it right by a first glyph's overhang, which glyph metrics alone do not tell.
        int x = col == 0   ? 1
                : col == 1 ? (layout.textureWidth - lineWidth) / 2
                           : layout.textureWidth - 1 - lineWidth;
        const int baselineTop = marginTop + int(li) * layout.step;
        Rect ink;
        // The first glyph always matches itself, so each run takes at least one glyph and the loop
        // advances.
        for (size_t i = a; i < b;) {
            size_t j = i;
            std::u32string run;
            while (j < b && layout.glyphs[j].face == layout.glyphs[i].face &&
                   layout.glyphs[j].color == layout.glyphs[i].color &&
                   layout.glyphs[j].size == layout.glyphs[i].size) {
                if (!IsInvisibleControl(layout.glyphs[j].ch)) run += layout.glyphs[j].ch;
                ++j;
            }
            TTF_Font* f = fonts.Open(layout.asset->chain[layout.glyphs[i].face], layout.glyphs[i].size);
            const std::string s = EncodeUtf8(run);
            SDL_Surface* piece =
                f && !s.empty() ? TTF_RenderUTF8_Blended(f, s.c_str(), {255, 255, 255, 255}) : nullptr;
            if (piece) {
                // A surface taller than the font's height has its extra rows counted as lying
                // above the line: 34 against 30 moves the piece up by 4.
                const int above = std::max(0, piece->h - TTF_FontHeight(f));
                const int y = baselineTop + layout.ascent - TTF_FontAscent(f) - above;
                Rect r = InkedPixels(piece);
                if (r.w > 0) {
                    r.x += float(x), r.y += float(y);
                    if (ink.w <= 0) {
                        ink = r;
                    } else {
                        const float x0 = std::min(ink.x, r.x), y0 = std::min(ink.y, r.y);
                        ink = {x0, y0, std::max(ink.x + ink.w, r.x + r.w) - x0,
                               std::max(ink.y + ink.h, r.y + r.h) - y0};
                    }
                }
                // The pen moves by the full surface width, not the inked width, so a run of spaces
                // still pushes the next one along.
                x += piece->w;
                SDL_FreeSurface(piece);
            }
            i = j;
        }
        out.lines.push_back({a, b, ink});
    }
    return out;
}
