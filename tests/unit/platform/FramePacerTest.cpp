// The desktop's frame pace as a function of times and the window's state: no clock is read.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/desktop/FramePacer.h"

namespace {
// Runs frames the way the desktop loop does, on a made-up clock: each waits out what the pacer says,
// then takes `work` seconds. Returns the game time the frames moved on.
double RunFrames(FramePacer& pacer, double& now, int frames, double work) {
    double game = 0;
    for (int i = 0; i < frames; ++i) {
        now += std::max(0.0, pacer.WaitBefore(now));
        game += pacer.Begin(now);
        now += work;
    }
    return game;
}
} // namespace

TEST(FramePacer, FramesComeAtTheDisplaysRateInFrontAndAFewASecondBehind) {
    struct Case {
        int hz;
        bool vsync, foreground;
        double interval;
    };
    const Case cases[] = {
        {60, false, true, 1 / 60.0}, {144, false, true, 1 / 144.0},
        {0, false, true, 1 / 60.0},  {-1, false, true, 1 / 60.0}, // unknown: 60
        {60, true, true, 1 / 63.0}, // vsync sets the pace; the beat only guards it
        {60, false, false, 0.25},    {144, true, false, 0.25},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.SetDisplay(c.hz, c.vsync);
        pacer.SetForeground(c.foreground);
        EXPECT_NEAR(pacer.Interval(), c.interval, 1e-12) << c.hz << " Hz, in front " << c.foreground;
        double now = 10;
        pacer.Start(now);
        EXPECT_LE(pacer.WaitBefore(now), 0) << "the first frame is due at once";
        RunFrames(pacer, now, 1, 0.002);
        EXPECT_NEAR(pacer.WaitBefore(now), c.interval - 0.002, 1e-9) << "the rest of the interval is slept";
    }
}

TEST(FramePacer, GameTimeKeepsUpWithTheClockAtEveryPace) {
    FramePacer pacer;
    pacer.SetDisplay(60, false);
    double now = 0;
    pacer.Start(now);
    double game = RunFrames(pacer, now, 120, 0.004);
    // Unfocused: frames a quarter of a second apart, and a little slower still; none cut to 0.1 s.
    pacer.SetForeground(false);
    game += RunFrames(pacer, now, 10, 0.03);
    pacer.SetForeground(true);
    game += RunFrames(pacer, now, 60, 0.004);
    EXPECT_NEAR(game, now - 0.004, 1e-9) << "every second of the clock is a second of game time";
}

TEST(FramePacer, AStallIsNotAJumpAndIsNotCaughtUpInABurst) {
    FramePacer pacer;
    pacer.SetDisplay(60, false);
    double now = 0;
    pacer.Start(now);
    RunFrames(pacer, now, 5, 0.001);
    now += 2; // the machine stalled
    EXPECT_LE(pacer.WaitBefore(now), 0);
    EXPECT_DOUBLE_EQ(pacer.Begin(now), FramePacer::kMaxStep) << "a tenth of a second at most";
    EXPECT_NEAR(pacer.WaitBefore(now), 1 / 60.0, 1e-9) << "the beat starts again from the late frame";
    // In the background the beat's own wait counts in full, and a stall beyond it a tenth at most.
    pacer.SetForeground(false);
    pacer.Begin(now);
    EXPECT_NEAR(pacer.Begin(now + 3), 0.25 + FramePacer::kMaxStep, 1e-9);
}

TEST(FramePacer, ALittleLateKeepsTheBeatAndAnEarlyWakeStartsItAgain) {
    FramePacer pacer;
    pacer.SetDisplay(50, false);
    double now = 0;
    pacer.Start(now);
    pacer.Begin(now);
    // Woken 3 ms after the due time (a sleep rounded up): the next is due on the beat, not 20 ms on.
    now = 0.023;
    EXPECT_NEAR(pacer.Begin(now), 0.023, 1e-12);
    EXPECT_NEAR(pacer.WaitBefore(now), 0.017, 1e-9);
    // In the background, a click wakes the loop early: the frame answers it, and when the window is
    // in front again the beat goes on from there at the display's rate.
    pacer.SetForeground(false);
    pacer.Begin(now += 0.017);
    pacer.SetForeground(true);
    EXPECT_NEAR(pacer.Begin(now += 0.05), 0.05, 1e-12);
    EXPECT_NEAR(pacer.WaitBefore(now), 0.02, 1e-9);
}
