/*
 * Checks calendar dates in both directions, between text and date and between date and a day count
 * from 1970-01-01. Tables pin known values, then a sweep over 400 years covers the days they skip.
 */
#include "platform/storage/CalendarDate.h"

#include <gtest/gtest.h>

// The text must be exactly ten characters, zero-padded, with dashes between the parts. A century
// year is leap only when 400 divides it, so 2000-02-29 passes and 1900-02-29 does not.
TEST(CalendarDate, ParsesOnlyRealDaysWrittenInFull) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2027-01-04", true},  {"2028-02-29", true},  {"2000-02-29", true},   {"0001-01-01", true},
        {"9999-12-31", true},  {"2027-02-29", false}, {"1900-02-29", false},  {"2027-13-01", false},
        {"2027-00-10", false}, {"2027-04-31", false}, {"2027-01-00", false},  {"0000-01-01", false},
        {"2027-1-04", false},  {"2027/01/04", false}, {"2027-01-04x", false}, {" 2027-01-04", false},
        {"", false},           {"garbage!!!", false}, {"+027-01-04", false},  {"2027-0a-04", false},
    };
    for (const auto& c : cases) {
        const auto date = CalendarDate::Parse(c.text);
        EXPECT_EQ(date.has_value(), c.ok) << c.text;
        if (date) {
            EXPECT_EQ(date->ToString(), c.text) << "written back as read";
        }
    }
}

// Day 0 is a Thursday, so the weekday is days + 3 modulo 7, kept non-negative: day -1 gives 2, a
// Wednesday.
TEST(CalendarDate, DayCountsAndWeekdays) {
    const struct {
        CalendarDate date;
        int64_t days;
        int32_t weekday; // 0 = Monday
    } cases[] = {
        {{1970, 1, 1}, 0, 3},     {{1969, 12, 31}, -1, 2},   {{2000, 2, 29}, 11016, 1},
        {{2027, 1, 4}, 20822, 0}, {{2027, 1, 10}, 20828, 6}, {{2028, 2, 29}, 21243, 1},
        {{2028, 3, 1}, 21244, 2}, {{1, 1, 1}, -719162, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.date.ToDays(), c.days) << c.date.ToString();
        EXPECT_EQ(c.date.Weekday(), c.weekday) << c.date.ToString();
        EXPECT_EQ(CalendarDate::FromDays(c.days), c.date) << c.days;
    }
    // Every day of four centuries goes there and back, each the day after the one before.
    CalendarDate previous = CalendarDate::FromDays(-1);
    // The Gregorian calendar repeats after 400 x 365 days plus 97 leap days, which is 146097.
    for (int64_t d = 0; d < 146097; ++d) {
        const CalendarDate date = CalendarDate::FromDays(d);
        ASSERT_TRUE(CalendarDate::IsValid(date.year, date.month, date.day)) << d;
        ASSERT_EQ(date.ToDays(), d);
        ASSERT_LT(previous, date);
        previous = date;
    }
}
