#pragma once
#include <string>

#include "platform/storage/CalendarDate.h"
#include "platform/storage/SaveFacility.h"
#include "playerdata/records/DailyRecord.h"
#include "playerdata/records/DailyStreak.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/SaveWatch.h"

// The daily records of the content languages in "daily.txt", one tag per language. Every change is
// written at once and handed to the cloud under "Daily"; a missing file is an installation that has not
// played a daily yet.
class DailyStore {
public:
    inline static const std::string kFile = "daily.txt";
    // Days kept per language: more than a lifetime of dailies is not a player's record.
    static constexpr size_t kMaxDays = 40'000;

    // Writes through `save`, with `watch` after every write; language and cloud from `env`.
    DailyStore(SaveFacility& save, SaveWatch& watch, const PlayerPrefsEnv& env);

    // The save tag of a language's record.
    static std::string Tag(CountryType ct);
    // Why `r` cannot be a player's daily record (a date that is no day, a count out of range, too many
    // days); empty when it can.
    static std::string Problem(const DailyRecord& r);
    // `r` with its days in date order, each date once (the first solve of a date stays).
    static DailyRecord Normalised(DailyRecord r);

    // The live records.
    const DailyDic& Records() const { return records; }
    // The record of `ct` (empty when it has none).
    const DailyRecord& Of(CountryType ct) const;
    // True when `ct` has solved the daily of `date`.
    bool IsSolved(CountryType ct, CalendarDate date) const;
    // The solved dates of `ct`, oldest first.
    std::vector<CalendarDate> SolvedDates(CountryType ct) const;
    // The streak of `ct` on `today`.
    DailyStreak Streak(CountryType ct, CalendarDate today) const;

    // Adds the solve of `solve.date` to `ct`'s record and saves; a date solved before keeps its first
    // solve and nothing is written. False when the solve is unusable or the file could not be written.
    bool AddSolve(CountryType ct, const DailySolve& solve);
    // Makes `dic` the live records (each normalised), writes every language's tag, hands the cloud a
    // copy, flushes the preferences; false when the file could not be written.
    bool Save(const DailyDic& dic);
    // Reads the live records from the file; a record that does not read or is unusable is kept aside and
    // starts empty.
    void Load();

private:
    void ToCloud() const;

    SaveFacility& save;
    SaveWatch& watch;
    const PlayerPrefsEnv& env;
    DailyDic records;
    DailyRecord none;
};
