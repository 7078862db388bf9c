/*
 * Feed sums a touchpad's fractions in travel_ until spent_ mutes the swipe; a wheel event clears
 * both and is simply rounded.
 */
#include "platform/ui/WheelPager.h"

#include <cmath>

int WheelPager::Feed(float amount, bool smooth, double now) {
    if (amount == 0) return 0;
    const bool paused = now - last_ > kSwipePauseSeconds;
    last_ = now;
    if (!smooth) {
        travel_ = 0;
        spent_ = false;
        return static_cast<int>(std::lround(amount));
    }
    if (paused || (travel_ != 0 && (travel_ > 0) != (amount > 0))) {
        travel_ = 0;
        spent_ = false;
    }
    travel_ += amount;
    // Amounts of 0.4, 0.4 and 0.4 return 0, 0 and 1.
    if (spent_ || std::abs(travel_) < 1) return 0;
    spent_ = true;
    return travel_ > 0 ? 1 : -1;
}
