#include "platform/desktop/FramePacer.h"

#include <algorithm>

void FramePacer::SetDisplay(int hz, bool vsync) {
    frameRate_ = hz > 0 ? hz : 60;
    // A little faster than the display: a Present that waits for it sets the pace, and a beat that
    // drifted behind a real refresh would drop a frame now and then.
    if (vsync) frameRate_ *= 1.05;
}

double FramePacer::Interval() const { return foreground_ ? 1.0 / frameRate_ : 1.0 / kBackgroundRate; }

double FramePacer::Begin(double now) {
    const double step = std::clamp(now - last_, 0.0, stepLimit_);
    last_ = now;
    const double interval = Interval();
    // On the beat, or a little late: the next is one interval on. Early (an event woke the loop) or
    // a whole interval late: the beat starts again from now rather than catching up in a burst.
    due_ = (now < due_ || now > due_ + interval) ? now + interval : due_ + interval;
    // The wait before the next frame is game time too, however long the background's beat is.
    stepLimit_ = interval <= kMaxStep ? kMaxStep : interval + kMaxStep;
    return step;
}
