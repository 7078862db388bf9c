// The floor of a start: a bare SDL program that opens the game's CJK font, draws one line on a
// screen of the given size and writes it with the game's PNG writer. The game's first start to its
// first picture is measured against this (bench_platform runs both).
//   floor_first_frame FONT_FILE FACE_INDEX WIDTHxHEIGHT OUT.png
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc != 5 || std::sscanf(argv[3], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fputs("usage: floor_first_frame FONT_FILE FACE_INDEX WIDTHxHEIGHT OUT.png\n", stderr);
        return 2;
    }
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFontIndex(argv[1], 48, std::atol(argv[2]));
    if (!font) return 1;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Brimvale 브림베일 ブリムベイル", {255, 255, 255, 255});
    if (!line) return 1;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!screen) return 1;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0xFF, 0xB3, 0x1F));
    SDL_Rect at{(w - line->w) / 2, h / 2, line->w, line->h};
    SDL_BlitSurface(line, nullptr, screen, &at);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) +
                                                            static_cast<size_t>(y) * screen->pitch);
        std::copy(row, row + w, px.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    const bool written = WritePng(argv[4], px, w, h);
    SDL_FreeSurface(screen);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    return written ? 0 : 1;
}
