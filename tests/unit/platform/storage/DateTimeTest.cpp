/*
 * Checks date-times held as 100 ns ticks from 0001-01-01: building them from civil fields, and
 * writing and reading ISO 8601 text. Text with an offset is converted to the process's local time,
 * so the tests that rely on it set TZ through a guard that puts the old zone back.
 */
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "platform/storage/DateTime.h"

namespace {
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* tz) {
        const char* old = std::getenv("TZ");
        had = old != nullptr;
        // Copied because setenv may invalidate the pointer getenv returned.
        if (had) saved = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZoneGuard() {
        if (had)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells an unset TZ from an empty one, so that the destructor restores the right state.
    bool had = false;
    std::string saved;
};
} // namespace

TEST(DateTimeTest, TicksMatchTheLegacyFixtures) {
    auto dt = DateTime::FromCivil(2024, 3, 9, 18, 45, 30, 0, DateTimeKind::Local);
    ASSERT_TRUE(dt);
    // Ticks count the wall-clock fields with no zone shift, so this needs no guard: 738953 days
    // and 67530 seconds.
    EXPECT_EQ(dt->ticks, 638456067300000000);
    auto other = DateTime::FromCivil(2023, 12, 31, 23, 59, 59, 0, DateTimeKind::Unspecified);
    EXPECT_EQ(other->ticks, 638396639990000000);
    EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29, 0, 0, 0, 0, DateTimeKind::Local));
}

TEST(DateTimeTest, IsoTextRoundTripsWithOffsetsAndKinds) {
    TimeZoneGuard tz("Asia/Seoul");
    auto local = *DateTime::FromCivil(2024, 3, 9, 18, 45, 30, 1234567, DateTimeKind::Local);
    EXPECT_EQ(local.ToIso8601(), "2024-03-09T18:45:30.1234567+09:00");
    EXPECT_EQ(DateTime::ParseIso8601(local.ToIso8601()), local);
    auto utc = *DateTime::FromCivil(2024, 3, 9, 9, 45, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToIso8601(), "2024-03-09T09:45:30.0000000Z");
    EXPECT_EQ(DateTime::ParseIso8601("2024-03-09T09:45:30.0000000Z"), utc);
    // An instant written elsewhere shows on this clock.
    auto fromParis = DateTime::ParseIso8601("2024-03-09T10:45:30+01:00");
    // 10:45:30 at +01:00 is 09:45:30 UTC, hence 18:45:30 in Seoul.
    ASSERT_TRUE(fromParis);
    EXPECT_EQ(*fromParis, *DateTime::FromCivil(2024, 3, 9, 18, 45, 30, 0, DateTimeKind::Local));
}

// In UTC the first text falls before tick 0 and the second in year 10000; both parse to an end of
// the range instead of failing.
TEST(DateTimeTest, InstantsBeyondTheRangeEndAtItsNearestEnd) {
    TimeZoneGuard tz("America/New_York");
    auto earliest = DateTime::ParseIso8601("0001-01-01T00:00:00.0000000+09:00");
    ASSERT_TRUE(earliest);
    EXPECT_EQ(earliest->ticks, 0);
    auto latest = DateTime::ParseIso8601("9999-12-31T23:59:59.9999999-05:00");
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->ticks, DateTime::kMaxTicks);
}

TEST(DateTimeTest, MalformedIsoTextIsRejected) {
    for (const char* bad :
         {"", "2024-03-09", "2024-13-01T00:00:00", "2024-03-09T24:00:00", "2024-03-09T10:45:30+1",
          "3/9/2024 6:45:30 PM", "2024-03-09T10:45:30.", "2024-03-09T10:45:30Zjunk"})
        EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
}
