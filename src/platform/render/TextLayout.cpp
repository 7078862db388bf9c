/*
 * Turns a text into measured lines without drawing it. Markup is parsed into glyphs first, then
 * each visible glyph gets a face and an advance, which have to be set before the line breaker
 * runs. The base face and any oversized runs settle the baseline and line height, and the finished
 * lines give the widths and the box.
 */
#include "platform/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/render/FontLibrary.h"
#include "platform/render/TextMarkup.h"
#include "platform/render/Utf8.h"

std::optional<TextLayout> LayOutText(FontLibrary& fonts, const std::string& utf8, const TextStyle& st) {
    const FontAsset& asset = fonts.Asset(st.font);
    if (asset.chain.empty() || utf8.empty()) return std::nullopt;
    TextLayout out;
    out.asset = &asset;
    std::vector<TextGlyph>& glyphs = out.glyphs;
    glyphs = ParseTextMarkup(DecodeUtf8(utf8), st);
    int lineHeight = 0;
    int lastFace = 0;
    for (auto& g : glyphs) {
        if (g.ch == U'\n') continue;
        if (IsInvisibleControl(g.ch)) {
            // Kept for the line breaker; drawn with its neighbours' face so it never splits their run.
            g.face = lastFace;
            g.advance = 0;
            continue;
        }
        g.face = lastFace = fonts.FaceFor(asset, g.ch, g.size);
        TTF_Font* f = fonts.Open(asset.chain[g.face], g.size);
        int minx, maxx, miny, maxy, adv = 0;
        if (f && TTF_GlyphMetrics32(f, g.ch, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
    }
    TTF_Font* primary = fonts.Open(asset.chain[0], st.pixelSize);
    lineHeight = primary ? TTF_FontHeight(primary) : st.pixelSize;
    // Every run sits on one baseline, low enough for the tallest run's ascent.
    int ascent = primary ? TTF_FontAscent(primary) : st.pixelSize;
    for (auto& g : glyphs) {
        TTF_Font* f = fonts.Open(asset.chain[g.face], g.size);
        // Only runs above the base size count, so a fallback face at the base size leaves the line
        // height alone. With a base ascent of 20 and height of 25, a run of ascent 40 and height
        // 50 raises them to 40 and 50.
        if (f && g.size > st.pixelSize) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            lineHeight = std::max(lineHeight, ascent - TTF_FontAscent(f) + TTF_FontHeight(f));
        }
    }
    out.ascent = ascent;
    out.step = static_cast<int>(lineHeight * st.lineSpacing);

    out.lines = BreakLines(glyphs, st.wrap && st.boxWidth > 0 ? st.boxWidth : 0, st.language);

    int maxWidth = 0;
    for (auto [a, b] : out.lines) {
        int w = 0;
        for (size_t i = a; i < b; ++i)
            w += glyphs[i].advance;
        // The bounds are copies, so the stored line keeps its trailing spaces and only the
        // measured width loses them.
        while (b > a && glyphs[b - 1].ch == U' ')
            w -= glyphs[--b].advance;
        out.lineWidths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    out.width = maxWidth;
    // The two extra columns leave a pixel free at either side, where the rasterizer starts or ends
    // a line.
    out.textureWidth =
        std::max(1, (st.wrap && st.boxWidth > 0) ? std::max(st.boxWidth, maxWidth) : maxWidth) + 2;
    // The last line counts its height, not a step: 3 lines with step 24 and height 20 give 2 * 24
    // + 20 = 68.
    out.boxHeight = std::max(1, out.step * int(out.lines.size() - 1) + lineHeight);
    return out;
}
