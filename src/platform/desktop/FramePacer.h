#pragma once

// When the desktop's frames are due: at the display's refresh rate while the window is in front,
// a few a second while it is unfocused or minimised, on a steady beat; the loop sleeps out the
// time left rather than spinning. Times are seconds on any steady clock.
class FramePacer {
public:
    // Frames a second while the window is in the background.
    static constexpr double kBackgroundRate = 4;
    // The longest step of game time a frame at the display's rate moves on: a stall is not a jump.
    static constexpr double kMaxStep = 0.1;

    // The display refreshes `hz` times a second (0 or less: unknown, taken as 60); `vsync`: the
    // renderer's Present waits for it, so the beat only guards a driver that says so and does not.
    void SetDisplay(int hz, bool vsync);
    // The window is in front (focused and not minimised), or not.
    void SetForeground(bool foreground) { foreground_ = foreground; }
    // Seconds between frames now.
    double Interval() const;
    // Seconds left from `now` until the next frame is due; 0 or less: due now.
    double WaitBefore(double now) const { return due_ - now; }
    // The loop starts at `now`: the first frame is due at once, its step counted from here.
    void Start(double now) { last_ = due_ = now; }
    // A frame starts at `now`: returns its step of game time, the time since the last frame's start
    // (the beat's own wait in full, a stall beyond it up to kMaxStep).
    double Begin(double now);

private:
    double frameRate_ = 60;
    bool foreground_ = true;
    double last_ = 0;             // when the last frame started
    double due_ = 0;              // when the next frame is due
    double stepLimit_ = kMaxStep; // the next frame's longest step
};
