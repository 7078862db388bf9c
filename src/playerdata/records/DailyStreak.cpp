/*
 * Replays the calendar over the solved dates, turned into sorted, distinct day numbers, with
 * `next` marking the first solved day not yet reached. Nothing is kept between calls, so the
 * result follows from the arguments alone.
 */
#include "playerdata/records/DailyStreak.h"

#include <algorithm>

DailyStreak DailyStreak::Of(std::span<const CalendarDate> solved, CalendarDate today) {
    std::vector<int64_t> days;
    days.reserve(solved.size());
    const int64_t todayN = today.ToDays();
    for (const CalendarDate& d : solved)
        if (d.ToDays() <= todayN) days.push_back(d.ToDays());
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());

    DailyStreak s;
    if (days.empty()) return s;
    size_t next = 0;
    for (int64_t n = days.front(); n <= todayN; ++n) {
        const bool isSolved = next < days.size() && days[next] == n;
        if (isSolved) {
            ++next;
            ++s.current;
            s.best = std::max(s.best, s.current);
            if (++s.towardFreeze == kDaysPerFreeze) {
                s.freezeHeld = true;
                s.towardFreeze = 0;
            }
            if (n == todayN) s.solvedToday = true;
            continue;
        }
        if (n == todayN) break; // today is not over
        s.towardFreeze = 0;
        if (s.freezeHeld) {
            s.freezeHeld = false;
            s.freezesUsed.push_back(CalendarDate::FromDays(n));
        } else {
            s.current = 0;
            // Nothing changes until the next solved day: skip the gap.
            if (next == days.size()) break;
            // The loop's own step then lands on the solved day: with days 10 and 500 solved and no
            // freeze held, the miss on 11 sets n to 499 and the walk resumes at 500.
            n = days[next] - 1;
        }
    }
    return s;
}
