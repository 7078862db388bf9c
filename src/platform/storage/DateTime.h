#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a wall-clock value is relative to, as the legacy files record it.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day in 100 ns ticks since 0001-01-01 00:00, wall clock, with its kind:
// the same value the legacy files hold, so nothing is lost carrying them over.
struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    // The value for a civil date and time; nothing when a field is out of range.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour, int minute, int second,
                                             int64_t subTicks, DateTimeKind kind);
    // The local wall-clock time of a Unix instant (seconds and 100 ns remainder).
    static DateTime LocalFromUnix(int64_t unixSeconds, int64_t subTicks = 0);
    // The current local wall-clock time.
    static DateTime NowLocal();
    // This value moved by whole seconds (clamped to the representable range).
    DateTime AddSeconds(int64_t seconds) const;
    // This value moved by hours.
    DateTime AddHours(int64_t hours) const { return AddSeconds(hours * 3600); }
    // The civil fields of this value.
    void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second,
                 int64_t& subTicks) const;
    // The Unix instant of this value: Local through the device's time zone, Utc and Unspecified as UTC.
    int64_t ToUnixSeconds() const;
    // ISO 8601 text with seven fraction digits: "Z" for Utc, the local offset for Local, none otherwise.
    std::string ToIso8601() const;
    // Parses ISO 8601 as written by ToIso8601 (fraction and suffix optional); an offset gives local time.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    // Order and equality by ticks, then kind.
    auto operator<=>(const DateTime&) const = default;
};
