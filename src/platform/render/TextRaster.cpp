#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A run drawn by its font, and where it goes relative to the lines' box.
struct Piece {
    Surface surface;
    int x = 0, y = 0;
};
} // namespace

TextPixels RasterizeText(FontLibrary& fonts, const TextLayout& layout, TextAnchor alignment) {
    const std::vector<TextGlyph>& glyphs = layout.glyphs;
    const int texW = layout.textureWidth, boxH = layout.boxHeight;
    const int col = int(alignment) % 3;
    std::vector<Piece> pieces;
    int top = 0, bottom = boxH; // of the ink, relative to the box's top
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        auto [a, b] = layout.lines[li];
        const int lineWidth = layout.lineWidths[li];
        int x = col == 0 ? 1 : col == 1 ? (texW - lineWidth) / 2 : texW - 1 - lineWidth;
        int baselineTop = int(li) * layout.step;
        // Render runs of one face, colour and size together so the font can shape them.
        size_t i = a;
        while (i < b) {
            size_t j = i;
            std::u32string run;
            while (j < b && glyphs[j].face == glyphs[i].face && glyphs[j].color == glyphs[i].color &&
                   glyphs[j].size == glyphs[i].size) {
                if (!IsInvisibleControl(glyphs[j].ch)) run += glyphs[j].ch;
                ++j;
            }
            TTF_Font* f = fonts.Open(layout.asset->chain[glyphs[i].face], glyphs[i].size);
            std::string s = EncodeUtf8(run);
            if (f && !s.empty()) {
                const Color& c = glyphs[i].color;
                SDL_Color sc{c.R8(), c.G8(), c.B8(), 255};
                if (Surface piece{TTF_RenderUTF8_Blended(f, s.c_str(), sc)}) {
                    // Align each run on the line's baseline. Marks stacked above the font's ascent
                    // make the run taller at the top, which moves its baseline down as much.
                    const int above = std::max(0, piece->h - TTF_FontHeight(f));
                    const int y = baselineTop + layout.ascent - TTF_FontAscent(f) - above;
                    SDL_SetSurfaceAlphaMod(piece.get(), c.A8());
                    SDL_SetSurfaceBlendMode(piece.get(), SDL_BLENDMODE_BLEND);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + piece->h);
                    const int w = piece->w;
                    pieces.push_back({std::move(piece), x, y});
                    x += w;
                }
            }
            i = j;
        }
    }
    // The box keeps its size, so the text sits where it did; ink beyond it gets rows of its own.
    const int marginTop = -top, marginBottom = bottom - boxH, texH = marginTop + boxH + marginBottom;
    Surface canvas{SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!canvas) return {};
    SDL_FillRect(canvas.get(), nullptr, 0);
    for (Piece& p : pieces) {
        SDL_Rect dst{p.x, p.y + marginTop, p.surface->w, p.surface->h};
        SDL_BlitSurface(p.surface.get(), nullptr, canvas.get(), &dst);
    }
    auto row = [&](int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas->pixels) +
                                                 size_t(y) * canvas->pitch);
    };
    auto inked = [&](int y) {
        const uint32_t* r = row(y);
        return std::any_of(r, r + texW, [](uint32_t p) { return (p >> 24) != 0; });
    };
    // Only the margin rows that hold ink are kept (a tall fallback face's empty ascent is not).
    int cutTop = 0, cutBottom = 0;
    while (cutTop < marginTop && !inked(cutTop))
        ++cutTop;
    while (cutBottom < marginBottom && !inked(texH - 1 - cutBottom))
        ++cutBottom;
    const int outH = texH - cutTop - cutBottom;
    TextPixels out{std::vector<uint32_t>(size_t(texW) * outH), texW, outH, marginTop - cutTop,
                   marginBottom - cutBottom};
    for (int y = 0; y < outH; ++y) {
        const uint32_t* r = row(y + cutTop);
        for (int x = 0; x < texW; ++x)
            out.argb[size_t(y) * texW + x] = Premultiply(r[x]);
    }
    return out;
}

TextPixels RenderText(FontLibrary& fonts, const std::string& utf8, const TextStyle& style) {
    const std::optional<TextLayout> layout = LayOutText(fonts, utf8, style);
    return layout ? RasterizeText(fonts, *layout, style.alignment) : TextPixels{};
}
