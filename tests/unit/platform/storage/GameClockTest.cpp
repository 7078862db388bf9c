#include "platform/storage/GameClock.h"

#include <gtest/gtest.h>

// A believed day holds all day at the system's time of day, in every reading of the clock.
TEST(GameClock, ABelievedDayIsTheDayEveryReadingSees) {
    const struct { CalendarDate day; } cases[] = {{{2027, 1, 4}}, {{2028, 2, 29}}, {{1999, 12, 31}}};
    for (const auto& c : cases) {
        const GameClock clock(c.day);
        EXPECT_EQ(clock.Today(), c.day) << c.day.ToString();
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        int64_t sub = 0;
        clock.NowLocal().ToCivil(y, mo, d, h, mi, s, sub);
        EXPECT_EQ((CalendarDate{y, mo, d}), c.day);
        EXPECT_EQ(clock.NowLocal().kind, DateTimeKind::Local);
        // The instant agrees with the wall-clock time (a second may tick between the readings).
        EXPECT_NEAR(static_cast<double>(clock.UnixNow()),
                    static_cast<double>(clock.NowLocal().ToUnixSeconds()), 1.0);
        EXPECT_EQ(clock.Believed(), c.day);
    }
    EXPECT_FALSE(GameClock().Believed());
}
