// The streak of a daily record, as a table of calendars: each case lists the solved dates and the day it
// is looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playerdata/records/DailyStreak.h"

namespace {
// For dates written in this file only: a text that does not parse would leave nothing to
// dereference.
CalendarDate D(const char* text) { return *CalendarDate::Parse(text); }

// `first` and the `n - 1` days after it.
std::vector<std::string> Run(const char* first, int n) {
    std::vector<std::string> out;
    // Counting goes through day numbers, so month ends need no care here: four days from
    // 2027-01-30 are the 30th, the 31st, February 1st and February 2nd.
    for (int i = 0; i < n; ++i)
        out.push_back(CalendarDate::FromDays(D(first).ToDays() + i).ToString());
    return out;
}

// `a` is a copy that is extended and handed back. Nothing is sorted or made unique, so the result
// lists the dates just as the case gives them.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the table: the solved dates, the day of looking, and what the streak must then say.
struct StreakCase {
    const char* name;
    std::vector<std::string> solved;
    const char* today;
    // `current` counts solved days only. With January 1st to 7th and the 9th and 10th solved, the
    // freeze on the 8th joins the two runs but adds nothing: 9, not 10.
    int current, best;
    bool freezeHeld;
    // The missed dates that a freeze covered, oldest first. They stay listed even when the streak
    // broke later.
    std::vector<std::string> freezesUsed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// StreakCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.name; }

class DailyStreakTest : public ::testing::TestWithParam<StreakCase> {};

TEST_P(DailyStreakTest, StreakOnTheDay) {
    const StreakCase& c = GetParam();
    // Passed on in the order of the case, repeats included, so sorting, dropping doubles and
    // leaving out later dates are all left to `DailyStreak::Of`.
    std::vector<CalendarDate> dates;
    for (const std::string& s : c.solved)
        dates.push_back(*CalendarDate::Parse(s));
    DailyStreak s = DailyStreak::Of(dates, D(c.today));
    EXPECT_EQ(s.current, c.current);
    EXPECT_EQ(s.best, c.best);
    EXPECT_EQ(s.freezeHeld, c.freezeHeld);
    // Compared as text, so that a failure prints readable dates.
    std::vector<std::string> used;
    for (const CalendarDate& d : s.freezesUsed)
        used.push_back(d.ToString());
    EXPECT_EQ(used, c.freezesUsed);
}

// The seventh solved day in a row earns a freeze, and one at most is held. Each missed day that is
// over uses it up or, with none held, breaks the streak; today never counts as missed. Traced for
// two gaps: the 1st to 7th earn one, the 8th uses it, the 9th to 15th earn another, the 16th uses
// that, and the 17th makes 15. In the long gap, the 9th is covered, the 10th breaks the streak at
// 8, and the 12th starts again at 1.
INSTANTIATE_TEST_SUITE_P(
    Calendars, DailyStreakTest,
    ::testing::Values(
        StreakCase{"nothing solved", {}, "2027-01-04", 0, 0, false, {}},
        StreakCase{"three consecutive days", Run("2027-01-04", 3), "2027-01-06", 3, 3, false, {}},
        StreakCase{"today not solved yet keeps yesterday's streak",
                   Run("2027-01-04", 3),
                   "2027-01-07",
                   3,
                   3,
                   false,
                   {}},
        StreakCase{
            "a missed day that is over breaks it", Run("2027-01-04", 3), "2027-01-08", 0, 3, false, {}},
        StreakCase{"a gap, then a new streak",
                   Join(Run("2027-01-04", 3), Run("2027-01-08", 2)),
                   "2027-01-09",
                   2,
                   3,
                   false,
                   {}},
        StreakCase{"six days earn no freeze", Run("2027-01-01", 6), "2027-01-06", 6, 6, false, {}},
        StreakCase{"the seventh day earns a freeze", Run("2027-01-01", 7), "2027-01-07", 7, 7, true, {}},
        StreakCase{"at most one freeze is held", Run("2027-01-01", 20), "2027-01-20", 20, 20, true, {}},
        StreakCase{"a gap covered by the freeze",
                   Join(Run("2027-01-01", 7), Run("2027-01-09", 2)),
                   "2027-01-10",
                   9,
                   9,
                   false,
                   {"2027-01-08"}},
        StreakCase{"the freeze covers yesterday before today is solved",
                   Run("2027-01-01", 7),
                   "2027-01-09",
                   7,
                   7,
                   false,
                   {"2027-01-08"}},
        StreakCase{"two missed days in a row: the freeze, then the break",
                   Run("2027-01-01", 7),
                   "2027-01-10",
                   0,
                   7,
                   false,
                   {"2027-01-08"}},
        StreakCase{"two gaps with one freeze: the second breaks",
                   Join(Join(Run("2027-01-01", 7), Run("2027-01-09", 3)), Run("2027-01-13", 2)),
                   "2027-01-14",
                   2,
                   10,
                   false,
                   {"2027-01-08"}},
        StreakCase{"two gaps, a freeze earned again in between",
                   Join(Join(Run("2027-01-01", 7), Run("2027-01-09", 7)), Run("2027-01-17", 1)),
                   "2027-01-17",
                   15,
                   15,
                   false,
                   {"2027-01-08", "2027-01-16"}},
        StreakCase{"a long gap after the freeze breaks the streak",
                   Join(Run("2027-01-01", 8), Run("2027-01-12", 1)),
                   "2027-01-12",
                   1,
                   8,
                   false,
                   {"2027-01-09"}},
        StreakCase{"across a month's end", Run("2027-01-30", 4), "2027-02-02", 4, 4, false, {}},
        StreakCase{"across a year's end", Run("2026-12-30", 4), "2027-01-02", 4, 4, false, {}},
        StreakCase{
            "a leap day is a day", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3, 3, false, {}},
        StreakCase{
            "skipping the leap day is a gap", {"2028-02-28", "2028-03-01"}, "2028-03-01", 1, 1, false, {}},
        StreakCase{"no leap day in 2027", {"2027-02-28", "2027-03-01"}, "2027-03-01", 2, 2, false, {}},
        StreakCase{"the same day twice counts once",
                   {"2027-01-04", "2027-01-04", "2027-01-05"},
                   "2027-01-05",
                   2,
                   2,
                   false,
                   {}},
        StreakCase{
            "dates in any order", {"2027-01-06", "2027-01-04", "2027-01-05"}, "2027-01-06", 3, 3, false, {}},
        StreakCase{"a date after today is left out",
                   {"2027-01-04", "2027-01-05", "2027-03-01"},
                   "2027-01-05",
                   2,
                   2,
                   false,
                   {}}));
} // namespace
