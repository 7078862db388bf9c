#pragma once
#include "platform/core/Math.h"

// The room the letter grid and its answer list get on a screen wider than a phone's column.
class BoardRoom {
public:
    // The width of the column the board is laid out for, in canvas units.
    static constexpr float kColumn = 720;
    // At most a 4 : 3 tablet's shorter side against a 16 : 9 phone's.
    static constexpr float kMostGrowth = 4.f / 3.f;
    // Canvas units kept free at the sides of the screen and between the board and the bars.
    static constexpr float kSideMargin = 24;
    static constexpr float kBarGap = 10;

    // The scale and the upward shift of a board spanning `top` … `bottom` and `halfWidth` either side
    // of its centre, between `roomTop` and `roomBottom` on a canvas `canvasWidth` wide: it grows
    // with the width past the column while it fits, centred in the room; a phone keeps it (1, 0).
    static Vec2 Fit(float canvasWidth, float top, float bottom, float halfWidth, float roomTop,
                    float roomBottom);
};
