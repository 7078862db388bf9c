#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/CountryType.h"

// One solved daily puzzle: its date ("YYYY-MM-DD", the player's local date), the seconds it took and the
// hints used on it.
struct DailySolve {
    std::string date;
    int32_t seconds = 0;
    int32_t hints = 0;

    friend bool operator==(const DailySolve&, const DailySolve&) = default;
};

// One content language's daily record: the days solved, oldest first, each date once. Streaks and
// freezes are not stored: DailyStreak works them out from these days.
struct DailyRecord {
    std::vector<DailySolve> days;

    friend bool operator==(const DailyRecord&, const DailyRecord&) = default;
};

// The daily records of the content languages, by language.
using DailyDic = std::map<CountryType, DailyRecord>;
