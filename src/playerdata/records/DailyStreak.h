#pragma once
#include <span>
#include <vector>

#include "platform/storage/CalendarDate.h"

// The streak of a daily record on a given day, worked out from the solved dates alone.
//
// The rule, walking the calendar from the first solved day up to `today`:
// - A solved day adds one to the current streak and one towards a freeze.
// - Seven solved days towards a freeze earn one streak freeze, when none is held (at most one is held;
//   the seventh day earned while one is held gives nothing more), and the count towards a freeze starts
//   again at zero either way.
// - A day that is over (before `today`) and not solved uses the held freeze automatically: the streak
//   stands (the day itself adds nothing), the count towards a freeze starts again. Without a freeze the
//   streak and the count drop to zero. Two missed days in a row therefore use the freeze and then break.
// - `today` not solved yet breaks nothing: the day is not over.
// - Solved dates after `today` (a clock set back) are left out; the same date twice counts once.
struct DailyStreak {
    int current = 0;                       // solved days of the streak that reaches today
    int best = 0;                          // the longest streak ever, counted the same way
    bool freezeHeld = false;               // a freeze is waiting to cover the next missed day
    int towardFreeze = 0;                  // solved days counted towards the next freeze (0..6)
    std::vector<CalendarDate> freezesUsed; // the missed days a freeze covered, oldest first
    bool solvedToday = false;              // today is among the solved dates

    // Days of play that earn a freeze.
    static constexpr int kDaysPerFreeze = 7;

    // The streak on `today` of a record whose solved dates are `solved` (any order, repeats allowed).
    static DailyStreak Of(std::span<const CalendarDate> solved, CalendarDate today);
};
