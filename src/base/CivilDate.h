#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// A calendar day of the proleptic Gregorian calendar, without a time or a zone: the player's local date.
struct CivilDate {
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
    // Dates order as the calendar does.
    friend std::strong_ordering operator<=>(const CivilDate&, const CivilDate&) = default;

    // Days since 1970-01-01 (negative before it).
    int64_t DayNumber() const {
        using namespace std::chrono;
        return sys_days{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)}
            .time_since_epoch()
            .count();
    }
    // The date `n` days after 1970-01-01.
    static CivilDate FromDayNumber(int64_t n) {
        using namespace std::chrono;
        const year_month_day ymd{sys_days{days{n}}};
        return CivilDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                         static_cast<int>(static_cast<unsigned>(ymd.day()))};
    }
    // This date moved by `n` days.
    CivilDate AddDays(int64_t n) const { return FromDayNumber(DayNumber() + n); }

    // "YYYY-MM-DD".
    std::string ToString() const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                      static_cast<int>(day));
        return buf;
    }
    // Reads exactly "YYYY-MM-DD" of a real day (years 1 to 9999); nothing otherwise.
    static std::optional<CivilDate> Parse(std::string_view text) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
        auto digits = [&](size_t at, size_t n, int32_t& out) {
            out = 0;
            for (size_t i = at; i < at + n; ++i) {
                if (text[i] < '0' || text[i] > '9') return false;
                out = out * 10 + (text[i] - '0');
            }
            return true;
        };
        CivilDate d;
        if (!digits(0, 4, d.year) || !digits(5, 2, d.month) || !digits(8, 2, d.day) || d.year < 1)
            return std::nullopt;
        const std::chrono::year_month_day ymd{std::chrono::year{d.year},
                                              std::chrono::month{static_cast<unsigned>(d.month)},
                                              std::chrono::day{static_cast<unsigned>(d.day)}};
        if (!ymd.ok()) return std::nullopt;
        return d;
    }
};
