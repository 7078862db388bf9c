#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/CountryType.h"
#include "platform/storage/CalendarDate.h"
#include "puzzle/model/LevelInfo.h"

// Makes the one level of a calendar day for a content language from that language's word list, the same
// on every machine. Each day's answers hold exactly one word of the list's day pool, and consecutive days
// walk that pool, so two dates less than a pool's length apart (at least a leap year) never share an
// answer set.
class DailyPuzzle {
public:
    // The fewest day-pool words that keep every answer set of 366 days in a row distinct.
    static constexpr std::size_t kMinDayWords = 366;

    // Takes a language's list words (upper-case, distinct, in list order: WordList::words); every third word
    // fills grids, the others form the day pool.
    DailyPuzzle(CountryType ct, const std::vector<std::string>& words);

    // The daily puzzle of a language from a content folder's words/<Language>.txt, read with fixed
    // upper-casing rules so every device makes the same levels; a list that is missing, unreadable or too
    // short gives a puzzle without enough words (problems, when given, receives why).
    static DailyPuzzle FromContent(const std::filesystem::path& contentDir, CountryType ct,
                                   std::vector<std::string>* problems = nullptr);

    // The grid size of a day of the week (0 = Monday): 4 on Monday and Tuesday, 5 from Wednesday to
    // Friday, 6 at the weekend.
    static int32_t SizeOfWeekday(int32_t weekday);

    // True when the list is long enough for the yearly promise.
    bool HasEnoughWords() const { return dayWords_.size() >= kMinDayWords; }

    // The day's level, proven clearable by the solver with every block used once; its levelNum is the
    // date as YYYYMMDD. Nothing when the list is too short or no grid could be made.
    std::optional<LevelInfo> Make(const CalendarDate& date) const;

private:
    struct Word {
        std::string text;
        std::vector<std::string> letters;
    };

    CountryType ct_;
    // The day pool, in the fixed order days walk it.
    std::vector<Word> dayWords_;
    // The fillers by letter count.
    std::vector<std::vector<Word>> fillers_;
};
