/*
 * Lays the believed day, when there is one, over the system's local time of day; the instant and
 * the calendar day are then derived from that result, so they agree.
 */
#include "platform/storage/GameClock.h"

#include <ctime>

DateTime GameClock::NowLocal() const {
    const DateTime now = DateTime::NowLocal();
    if (!believed_) return now;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int64_t sub = 0;
    now.ToCivil(y, mo, d, h, mi, s, sub);
    // CalendarDate only holds real days, so the day always exists.
    return DateTime::FromCivil(believed_->year, believed_->month, believed_->day, h, mi, s, sub,
                               DateTimeKind::Local)
        .value_or(now);
}

int64_t GameClock::UnixNow() const {
    // Converting back through local time is needed only when the day was replaced.
    return believed_ ? NowLocal().ToUnixSeconds() : static_cast<int64_t>(std::time(nullptr));
}

CalendarDate GameClock::Today() const {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int64_t sub = 0;
    NowLocal().ToCivil(y, mo, d, h, mi, s, sub);
    return {y, mo, d};
}
