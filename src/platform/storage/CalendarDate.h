#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A day of the proleptic Gregorian calendar, with no time of day and no time zone: what the daily
// puzzle and everything dated by the day agree on.
struct CalendarDate {
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;

    // The date written as YYYY-MM-DD (exactly four, two and two digits, years 1 to 9999); nothing for any
    // other text or a day the month does not have.
    static std::optional<CalendarDate> Parse(std::string_view text);
    // The date of a day count since 1970-01-01 (negative before it).
    static CalendarDate FromDays(int64_t days);
    // True when the fields name a real day of years 1 to 9999.
    static bool IsValid(int32_t year, int32_t month, int32_t day);
    // Days since 1970-01-01.
    int64_t ToDays() const;
    // The day of the week, 0 = Monday to 6 = Sunday.
    int32_t Weekday() const;
    // YYYY-MM-DD.
    std::string ToString() const;

    // Calendar order.
    auto operator<=>(const CalendarDate&) const = default;
};
