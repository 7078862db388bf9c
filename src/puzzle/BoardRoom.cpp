/*
 * Grows the board by the smallest of the width, height and side limits; a 900-unit canvas allows
 * at most 1.25.
 */
#include "puzzle/BoardRoom.h"

#include <algorithm>

Vec2 BoardRoom::Fit(float canvasWidth, float top, float bottom, float halfWidth, float roomTop,
                    float roomBottom) {
    float g = std::min(canvasWidth / kColumn, kMostGrowth);
    if (top > bottom) g = std::min(g, (roomTop - roomBottom) / (top - bottom));
    if (halfWidth > 0) g = std::min(g, (canvasWidth / 2 - kSideMargin) / halfWidth);
    if (g <= 1) return {1, 0};
    // Scaling also moves the board's centre, so the shift is measured from the scaled centre.
    return {g, (roomTop + roomBottom) / 2 - g * (top + bottom) / 2};
}
