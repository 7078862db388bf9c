/*
 * Converts between year, month and day and a plain day count, so that weekdays come from integer
 * arithmetic with no time zone involved. Parse lets only real days through by way of IsValid.
 * ToDays and FromDays undo each other and check nothing themselves, so ToDays relies on valid
 * fields.
 */
#include "platform/storage/CalendarDate.h"

#include <cstdio>

namespace {

bool IsLeap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

} // namespace

bool CalendarDate::IsValid(int32_t year, int32_t month, int32_t day) {
    // The month is tested before DaysInMonth runs, because that indexes a twelve-entry table with
    // month - 1.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t digits) -> int32_t {
        int32_t n = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            // -1 fails the lower bounds in IsValid, so a stray letter or sign rejects the whole
            // date.
            if (text[i] < '0' || text[i] > '9') return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
    if (!IsValid(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

// Civil-from-days and days-from-civil after Howard Hinnant's algorithms: exact for any Gregorian date.
int64_t CalendarDate::ToDays() const {
    // Years start in March here, which puts the leap day last: 1970-01-01 falls in year 1969, era
    // 4, day 135080 of that era, and 4 * 146097 + 135080 - 719468 = 0.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate CalendarDate::FromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int32_t>(yoe + era * 400 + (m <= 2)), static_cast<int32_t>(m),
            static_cast<int32_t>(d)};
}

int32_t CalendarDate::Weekday() const {
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const int64_t w = (ToDays() + 3) % 7;
    // C++ remainders keep the sign: 1969-12-28 is day -4, which gives -1 and becomes 6, Sunday.
    return static_cast<int32_t>(w < 0 ? w + 7 : w);
}

std::string CalendarDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day));
    return text;
}
