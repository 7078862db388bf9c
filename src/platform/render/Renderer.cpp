/*
 * Provides a fallback for renderers that only take straight-alpha pixels, and a nine-piece drawing
 * built purely on a renderer's FillRect and DrawTexture.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

Texture* Renderer::AdoptPremultiplied(int w, int h, std::vector<uint32_t>&& argb) {
    // Converted in place: the caller's vector holds straight alpha afterwards and keeps its
    // memory.
    for (uint32_t& p : argb)
        p = Unpremultiply(p);
    return CreateTexture(w, h, argb.data());
}

void DrawNinePieces(Renderer& renderer, const Texture& t, int rasterWidth, int margin, const Rect& dst,
                    Color tint, Color inside) {
    // On whole pixels, so that the pieces meet without seams.
    const int x[4] = {int(std::lround(dst.x)), int(std::lround(dst.x)) + margin,
                      int(std::lround(dst.x + dst.w)) - margin, int(std::lround(dst.x + dst.w))};
    const int y[4] = {int(std::lround(dst.y)), int(std::lround(dst.y)) + margin,
                      int(std::lround(dst.y + dst.h)) - margin, int(std::lround(dst.y + dst.h))};
    const int tm = std::max(1, int(std::lround(margin * float(t.width) / float(std::max(1, rasterWidth)))));
    const float sx[4] = {0, float(tm), float(t.width - tm), float(t.width)};
    const float sy[4] = {0, float(tm), float(t.height - tm), float(t.height)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect piece{float(x[i]), float(y[j]), float(x[i + 1] - x[i]), float(y[j + 1] - y[j])};
            // With dst 20 wide and margin 12 the edges are 0, 12, 8, 20: the middle is -4 wide and
            // dropped, while the corners overlap.
            if (piece.w <= 0 || piece.h <= 0) continue;
            if (i == 1 && j == 1) {
                renderer.FillRect(piece, inside);
                continue;
            }
            const Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            renderer.DrawTexture(t, piece, tint, 0, &src);
        }
}
