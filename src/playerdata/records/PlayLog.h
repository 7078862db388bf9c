#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/CountryType.h"
#include "platform/storage/CalendarDate.h"
#include "platform/storage/FileSystem.h"

// What the play log remembers of one cleared level or solved daily.
struct PlayLogEntry {
    enum class Kind { Level, Daily };

    CalendarDate date; // the player's local date of the clear
    CountryType language = CountryType::English;
    Kind kind = Kind::Level;
    int32_t stage = 0; // zero-based; a daily's stage and level are 0
    int32_t level = 0;
    int32_t hints = 0;   // letters revealed by hints on it
    int32_t seconds = 0; // time taken
    int32_t words = 0;   // answers found

    friend bool operator==(const PlayLogEntry&, const PlayLogEntry&) = default;
};

// The play log beside the records: one text line per cleared level and per solved daily, appended and
// synced as it happens, so a crash costs at most the line being written. Each line carries a check value
// and ends with a newline; a line that is torn, zeroed or altered is dropped when read and never costs
// the others. Bounded: the current file ("playLog.txt") is set aside as "playLog.old.txt" (replacing
// the one before) when it reaches kSegmentLines lines, so the newest kSegmentLines to 2 x kSegmentLines
// lines are kept, never more than kMaxBytes on disk. Nothing is ever rewritten in place.
class PlayLog {
public:
    inline static const std::string kFile = "playLog.txt";
    inline static const std::string kOldFile = "playLog.old.txt";
    // Lines per file: 2,000 clears, months of daily play, and more than the last 30 days' chart needs
    // at 60 levels a day.
    static constexpr size_t kSegmentLines = 2000;
    // The longest line the log writes or reads (a longer one is not the log's).
    static constexpr size_t kMaxLineBytes = 96;
    // Both files at their fullest: 2 x 2,000 lines of at most 96 bytes (384,000 bytes).
    static constexpr size_t kMaxBytes = 2 * kSegmentLines * kMaxLineBytes;

    // Keeps its files in the data folder `dir` through `fs`; nothing is read until Load.
    PlayLog(FileSystem& fs, std::string dir);

    // Reads both files; unusable lines are dropped (and counted), a file that does not read is left as
    // it is and read as empty.
    void Load();
    // Appends `e` to the file and to the entries; false, with a log line, when the disk refused it (the
    // entry is then kept for this run only).
    bool Append(const PlayLogEntry& e);

    // The entries kept, oldest first.
    const std::vector<PlayLogEntry>& Entries() const { return entries; }
    // Lines dropped by the last Load (torn, damaged or not the log's).
    size_t Dropped() const { return dropped; }
    // What the entries of one language add up to.
    struct Totals {
        int levels = 0;  // cleared levels, replays included
        int dailies = 0; // solved dailies
        int64_t words = 0, hints = 0, seconds = 0;
    };

    // Entries of `language` per day for the `days` days ending with `today`, oldest day first.
    std::vector<int> ClearedPerDay(CountryType language, CalendarDate today, int days) const;
    // The sums over the kept entries of `language`.
    Totals TotalsOf(CountryType language) const;

    // The line of `e`, newline included.
    static std::string Line(const PlayLogEntry& e);
    // The entry of a line (without its newline); false when the line is not a whole, checked entry.
    static bool Parse(std::string_view line, PlayLogEntry& out);

private:
    // Reads one file into `out`; the number of its lines (whole or not) and whether it ends mid-line.
    void ReadFile(const std::string& name, std::vector<PlayLogEntry>& out, size_t& lines, bool& torn);
    bool Rotate();

    FileSystem& fs;
    std::string dir;
    std::vector<PlayLogEntry> entries;
    size_t oldCount = 0;     // entries of them from the old file
    size_t currentLines = 0; // lines in the current file, whole or not
    bool currentTorn = false;
    size_t dropped = 0;
};
