/*
 * Turns tick counts into civil fields, Unix seconds and ISO 8601 text, and back. The conversions
 * pass through seconds and days relative to 1970, rounding down so that earlier times keep
 * non-negative remainders. The ticks hold wall-clock time without an offset; for Local values
 * LocalOffsetAt asks the C library for it whenever an instant or a suffix is needed. FromCivil
 * does the range checks for parsed and system times alike.
 */
#include "platform/storage/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
// Ticks from 0001-01-01 to 1970-01-01: 719162 days of 864,000,000,000 ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // For March, adding -3 wraps around in unsigned arithmetic and still lands on 0, the first
    // month of the shifted year.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March: day 306 of the shifted year gives mp 10, so January 1, and the
    // year goes up by one again below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Offset of local time from UTC, in seconds, at a wall-clock value read as local.
int64_t LocalOffsetAt(int64_t wallSecondsAsUtc) {
    time_t asUtc = static_cast<time_t>(wallSecondsAsUtc);
    tm t{};
    gmtime_r(&asUtc, &t);
    // -1 leaves it to mktime to find out whether summer time applies on that date; the 0 from
    // gmtime_r would say it does not.
    t.tm_isdst = -1;
    time_t instant = mktime(&t);
    if (instant == static_cast<time_t>(-1)) return 0;
    // Two hours east of UTC, wall value 7200 is read as local 02:00, which is instant 0, so the
    // offset is 7200.
    return wallSecondsAsUtc - static_cast<int64_t>(instant);
}
} // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            int64_t subTicks, DateTimeKind kind) {
    // The month is checked before DaysInMonth uses it as an index. Second 60 is refused, so a
    // caller that may hold a leap second must lower it first.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || subTicks < 0 ||
        subTicks >= kTicksPerSecond)
        return std::nullopt;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime{secs * kTicksPerSecond + subTicks + kUnixEpochTicks, kind};
}

DateTime DateTime::LocalFromUnix(int64_t unixSeconds, int64_t subTicks) {
    time_t t = static_cast<time_t>(unixSeconds);
    tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, and may report second 60 for a leap second,
    // which FromCivil would refuse.
    auto v = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec > 59 ? 59 : local.tm_sec, subTicks, DateTimeKind::Local);
    if (v) return *v;
    // An instant whose local date falls outside years 1 to 9999 (the older version's minimum date
    // written on a phone east of UTC, say) is the nearest end of the range, never some other day.
    return DateTime{local.tm_year + 1900 < 1 ? 0 : kMaxTicks, DateTimeKind::Local};
}

DateTime DateTime::NowLocal() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return LocalFromUnix(ticks / kTicksPerSecond, ticks % kTicksPerSecond);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    // The product can pass the 64-bit range (from about 922 billion seconds), so the sum is made
    // in 128 bits and clamped before it is narrowed.
    __int128 t = static_cast<__int128>(ticks) + static_cast<__int128>(seconds) * kTicksPerSecond;
    if (t < 0) t = 0;
    if (t > kMaxTicks) t = kMaxTicks;
    return DateTime{static_cast<int64_t>(t), kind};
}

void DateTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second,
                       int64_t& subTicks) const {
    int64_t t = ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
    int64_t rel = t - kUnixEpochTicks;
    // Plain division rounds toward zero, so negatives are rounded down by hand: one tick before
    // 1970 gives second -1 and subTicks 9,999,999, then day -1 and 23:59:59.
    int64_t secs = rel >= 0 ? rel / kTicksPerSecond : -((-rel + kTicksPerSecond - 1) / kTicksPerSecond);
    subTicks = rel - secs * kTicksPerSecond;
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t sod = secs - days * 86400;
    CivilFromDays(days, year, month, day);
    hour = static_cast<int>(sod / 3600);
    minute = static_cast<int>(sod / 60 % 60);
    second = static_cast<int>(sod % 60);
}

int64_t DateTime::ToUnixSeconds() const {
    int64_t rel = ticks - kUnixEpochTicks;
    // Rounded down as in ToCivil, so the fraction is dropped; a caller that needs it must carry it
    // separately, as ParseIso8601 does.
    int64_t wall = rel >= 0 ? rel / kTicksPerSecond : -((-rel + kTicksPerSecond - 1) / kTicksPerSecond);
    if (kind != DateTimeKind::Local) return wall;
    return wall - LocalOffsetAt(wall);
}

std::string DateTime::ToIso8601() const {
    int y, mo, d, h, mi, s;
    int64_t sub;
    ToCivil(y, mo, d, h, mi, s, sub);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", y, mo, d, h, mi, s,
                  static_cast<long long>(sub));
    std::string out = buf;
    if (kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind == DateTimeKind::Local) {
        int64_t rel = ticks - kUnixEpochTicks;
        int64_t wall = rel >= 0 ? rel / kTicksPerSecond : -((-rel + kTicksPerSecond - 1) / kTicksPerSecond);
        int64_t off = LocalOffsetAt(wall);
        char sign = off < 0 ? '-' : '+';
        if (off < 0) off = -off;
        std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", sign, static_cast<long long>(off / 3600),
                      static_cast<long long>(off / 60 % 60));
        out += buf;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    size_t pos = 0;
    // Both helpers move pos only on success, so a failed try leaves the text in place for the next
    // alternative, such as a space instead of T.
    auto digits = [&](size_t n, int& out) {
        if (pos + n > text.size()) return false;
        int v = 0;
        for (size_t i = 0; i < n; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        pos += n;
        out = v;
        return true;
    };
    auto expect = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    int y, mo, d, h, mi, s;
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return std::nullopt;
    if (!expect('T') && !expect(' ')) return std::nullopt;
    if (!digits(2, h) || !expect(':') || !digits(2, mi) || !expect(':') || !digits(2, s)) return std::nullopt;
    int64_t sub = 0;
    if (expect('.')) {
        int64_t scale = kTicksPerSecond;
        size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // The first digit is worth 1,000,000 ticks, so .5 adds 5,000,000. By the eighth digit
            // scale is 0, so digits eight and nine are accepted but add nothing, and a tenth is
            // refused.
            scale /= 10;
            sub += (text[pos] - '0') * scale;
            ++pos;
            if (pos - start > 9) return std::nullopt;
        }
        if (pos == start) return std::nullopt;
    }
    if (pos == text.size()) return FromCivil(y, mo, d, h, mi, s, sub, DateTimeKind::Unspecified);
    if (expect('Z')) {
        if (pos != text.size()) return std::nullopt;
        return FromCivil(y, mo, d, h, mi, s, sub, DateTimeKind::Utc);
    }
    int sign = expect('+') ? 1 : (expect('-') ? -1 : 0);
    int oh, om;
    if (sign == 0 || !digits(2, oh) || !expect(':') || !digits(2, om) || pos != text.size() || oh > 23 ||
        om > 59)
        return std::nullopt;
    // Read as Utc so that ToUnixSeconds applies no device zone: 12:00 at +02:00 becomes the
    // instant of 10:00 UTC.
    auto wall = FromCivil(y, mo, d, h, mi, s, sub, DateTimeKind::Utc);
    if (!wall) return std::nullopt;
    // An offset names an instant: show it on this device's clock, the way the game uses it.
    int64_t instant = wall->ToUnixSeconds() - sign * (oh * 3600 + om * 60);
    return LocalFromUnix(instant, sub);
}
