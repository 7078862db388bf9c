#pragma once
#include "platform/core/Math.h"

// Turns wheel and touchpad scrolling into page turns for a paged view: each notch of a wheel turns
// one page; a touchpad's swipe turns one once it has moved a notch's worth, and the rest of that
// swipe (until the scrolling pauses or turns back) turns nothing more, so one swipe is one page.
class WheelPager {
public:
    // A pause this long ends a swipe.
    static constexpr double kSwipePauseSeconds = 0.25;

    // Pages to turn (> 0 forward, < 0 back) for `amount` notches of scrolling (> 0 forward) that
    // came at `now` seconds; `smooth` for a touchpad's fractions.
    int Feed(float amount, bool smooth, double now);
    // Scrolling along a row of pages, forward > 0: to the right, or down on a wheel that only
    // turns up and down (the way a row that scrolls sideways takes it).
    static float Forward(Vec2 notches) {
        return notches.x * notches.x > notches.y * notches.y ? notches.x : -notches.y;
    }

private:
    float travel_ = 0;   // of the swipe so far
    bool spent_ = false; // the swipe has turned its page
    double last_ = -1e9;
};
