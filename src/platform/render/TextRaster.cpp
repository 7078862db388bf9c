#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"

TextPixels RasterizeText(FontLibrary& fonts, const TextLayout& layout, TextAnchor alignment) {
    const std::vector<TextGlyph>& glyphs = layout.glyphs;
    const int texW = layout.textureWidth, texH = layout.textureHeight;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return {};
    SDL_FillRect(canvas, nullptr, 0);
    int col = int(alignment) % 3;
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
                SDL_Surface* piece = TTF_RenderUTF8_Blended(f, s.c_str(), sc);
                if (piece) {
                    // Align each run on the line's baseline.
                    int dy = layout.ascent - TTF_FontAscent(f);
                    SDL_SetSurfaceAlphaMod(piece, c.A8());
                    SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_BLEND);
                    SDL_Rect dst{x, baselineTop + dy, piece->w, piece->h};
                    SDL_BlitSurface(piece, nullptr, canvas, &dst);
                    x += piece->w;
                    SDL_FreeSurface(piece);
                }
            }
            i = j;
        }
    }
    TextPixels out{std::vector<uint32_t>(size_t(texW) * texH), texW, texH};
    for (int y = 0; y < texH; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas->pixels) +
                                                      size_t(y) * canvas->pitch);
        for (int x = 0; x < texW; ++x)
            out.argb[size_t(y) * texW + x] = Premultiply(row[x]);
    }
    SDL_FreeSurface(canvas);
    return out;
}

TextPixels RenderText(FontLibrary& fonts, const std::string& utf8, const TextStyle& style) {
    const std::optional<TextLayout> layout = LayOutText(fonts, utf8, style);
    return layout ? RasterizeText(fonts, *layout, style.alignment) : TextPixels{};
}
