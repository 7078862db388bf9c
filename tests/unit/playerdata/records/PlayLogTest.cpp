// The play log: its lines, its bound, a torn last line, and every crash point of a run of appends.
#include <cstdio>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MemoryFileSystem.h"
#include "playerdata/records/PlayLog.h"

namespace {
using Model = MemoryFileSystem::Model;

// The hints and seconds follow from the level, so entries of different levels differ in more than
// one field: level 17 gives 2 hints and 57 seconds. Kind and language keep the defaults of
// PlayLogEntry. The date is dereferenced at once, so pass one that CalendarDate::Parse accepts.
PlayLogEntry Clear(int stage, int level, const char* date = "2027-01-04") {
    PlayLogEntry e;
    e.date = *CalendarDate::Parse(date);
    e.stage = stage;
    e.level = level;
    e.hints = level % 3;
    e.seconds = 40 + level;
    e.words = 4;
    return e;
}

// The range is half open: Lines(0, 0, 3) gives levels 0, 1 and 2. Each line brings its own
// newline, so the result can be put on disk as a whole log file.
std::string Lines(int stage, int from, int to) {
    std::string text;
    for (int i = from; i < to; ++i)
        text += PlayLog::Line(Clear(stage, i));
    return text;
}

// The (stage, level) pairs a log holds, in order.
std::vector<std::pair<int, int>> Places(const PlayLog& log) {
    // Comparing pairs rather than whole entries keeps the expected lists short, and still shows a
    // lost, repeated or reordered line.
    std::vector<std::pair<int, int>> out;
    for (const PlayLogEntry& e : log.Entries())
        out.emplace_back(e.stage, e.level);
    return out;
}
} // namespace

TEST(PlayLogTest, LinesReadBackAndAlteredOnesDoNot) {
    // A leap day, a long language name and nine-digit counts make a long line, to be held against
    // kMaxLineBytes below.
    PlayLogEntry daily = Clear(0, 0, "2028-02-29");
    daily.kind = PlayLogEntry::Kind::Daily;
    daily.language = CountryType::TraditionalChniese;
    daily.hints = 100'000'000;
    daily.seconds = 100'000'000;
    daily.words = 100'000'000;
    for (const PlayLogEntry& e : {Clear(3, 17), daily}) {
        std::string line = PlayLog::Line(e);
        ASSERT_EQ(line.back(), '\n');
        EXPECT_LE(line.size(), PlayLog::kMaxLineBytes) << line;
        PlayLogEntry back;
        // Parse takes the line without its newline, so the last character is cut off first.
        ASSERT_TRUE(PlayLog::Parse(std::string_view(line).substr(0, line.size() - 1), back)) << line;
        EXPECT_EQ(back, e);
    }
    const std::string good = PlayLog::Line(Clear(3, 17));
    const std::string body = good.substr(0, good.size() - 1);
    // The space before 17 is overwritten, so stage and level run together as 3917 while the check
    // at the end is still the one for the old text.
    std::string otherLevel = body;
    otherLevel[otherLevel.find(" 17 ")] = '9'; // "3 17" becomes "397": the check no longer matches
    std::string zeroed = body;
    // Characters 5 to 8 of the date, "01-0", become NUL bytes. The length stays the same, so only
    // the content can give the damage away.
    zeroed.replace(5, 4, std::string(4, '\0'));
    // In order: nothing at all, half a line, a check one character short, a changed body, NUL
    // bytes, no check, and a check that is not a hex number.
    const std::string bad[] = {"",
                               body.substr(0, body.size() / 2),
                               body.substr(0, body.size() - 1),
                               otherLevel,
                               zeroed,
                               "2027-01-04 level English 0 1 0 40 4",
                               "2027-01-04 level English 0 1 0 40 4 #zzzzzzzz"};
    for (const std::string& line : bad) {
        PlayLogEntry out;
        EXPECT_FALSE(PlayLog::Parse(line, out)) << line;
    }
}

TEST(PlayLogTest, ATornLastLineIsDroppedAndTheNextLineStandsOnItsOwn) {
    LogCapture quiet;
    MemoryFileSystem fs;
    fs.MakeDirs("/d");
    std::string whole = Lines(0, 0, 3);
    std::string torn = PlayLog::Line(Clear(0, 3));
    // Three whole lines and then half of a fourth with no newline, as a crash in the middle of a
    // write would leave them.
    fs.Put("/d/playLog.txt", whole + torn.substr(0, torn.size() / 2));
    {
        PlayLog log(fs, "/d");
        log.Load();
        EXPECT_EQ(Places(log), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
        EXPECT_EQ(log.Dropped(), 1u);
        // If this line were glued to the torn half, both would fail to parse and the second load
        // would miss level 4.
        EXPECT_TRUE(log.Append(Clear(0, 4)));
    }
    // A second log on the same disk sees only what was saved. It counts one dropped line again, so
    // the torn half is still in the file and the new line starts after it.
    PlayLog log(fs, "/d");
    log.Load();
    EXPECT_EQ(Places(log), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 4}}));
    EXPECT_EQ(log.Dropped(), 1u) << "only the torn line is lost";
}

TEST(PlayLogTest, ALineTheDiskRefusedCostsOnlyItself) {
    // Each refusal at another step of the append: the open, the write, the syncs.
    for (int fail = 0; fail < 4; ++fail) {
        SCOPED_TRACE(fail);
        LogCapture quiet;
        MemoryFileSystem fs;
        fs.MakeDirs("/d");
        fs.Put("/d/playLog.txt", Lines(0, 0, 2));
        {
            PlayLog log(fs, "/d");
            log.Load();
            // The false makes the fault strike once, at the operation with this index, so each
            // round of the loop breaks a different step of the same append.
            fs.FailAt(fail, EIO, false);
            EXPECT_FALSE(log.Append(Clear(0, 2)));
            // Append returns false but the entry stays in memory: two loaded lines and the refused
            // one make three.
            EXPECT_EQ(log.Entries().size(), 3u) << "kept for this run";
            fs.ClearFaults();
            // The next append has to cope with whatever the refused one left at the end of the
            // file, be it nothing, a part or a whole line.
            EXPECT_TRUE(log.Append(Clear(0, 3)));
        }
        PlayLog log(fs, "/d");
        log.Load();
        // Append reports false when a sync fails after the write, yet the line may be on disk.
        // Both outcomes are right, but levels 0, 1 and 3 must be there either way.
        auto places = Places(log);
        // The refused line is there only when its bytes went out before the refusal.
        if (places.size() == 4u)
            EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
        else
            EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 3}}));
    }
}

TEST(PlayLogTest, TheLogKeepsTheNewestLinesWithinItsBound) {
    LogCapture quiet;
    MemoryFileSystem fs;
    fs.MakeDirs("/d");
    // More than two full segments, so the log has to rotate and let old lines go.
    const int total = 2 * static_cast<int>(PlayLog::kSegmentLines) + 500;
    {
        PlayLog log(fs, "/d");
        log.Load();
        for (int i = 0; i < total; ++i)
            ASSERT_TRUE(log.Append(Clear(i / 1000, i % 1000)));
        EXPECT_LE(log.Entries().size(), 2 * PlayLog::kSegmentLines);
    }
    PlayLog log(fs, "/d");
    log.Load();
    const size_t kept = log.Entries().size();
    // Rotation may drop old lines, but at least one full segment has to survive it.
    EXPECT_GE(kept, PlayLog::kSegmentLines);
    EXPECT_LE(kept, 2 * PlayLog::kSegmentLines);
    // The newest lines, in order, the last one last.
    for (size_t i = 0; i < kept; ++i) {
        // Counts back from the end: for i = kept - 1 this is total - 1, the last clear. Clear
        // number 1500 was stored as stage 1, level 500, which the division and remainder give
        // back.
        int n = total - static_cast<int>(kept) + static_cast<int>(i);
        ASSERT_EQ(Places(log)[i], std::make_pair(n / 1000, n % 1000)) << i;
    }
    // The bound covers the current and the rotated file together, so both are added up.
    size_t bytes = fs.Text("/d/playLog.txt").size() + fs.Text("/d/playLog.old.txt").size();
    std::printf("play log after %d clears: %zu lines kept, %zu bytes on disk (bound %zu)\n", total, kept,
                bytes, PlayLog::kMaxBytes);
    EXPECT_LE(bytes, PlayLog::kMaxBytes);
    EXPECT_EQ(fs.Paths().size(), 2u) << "two files, nothing left over";
}

TEST(PlayLogTest, ClearsPerDayAndTotalsCountOneLanguageAndTheLastDaysOnly) {
    LogCapture quiet;
    MemoryFileSystem fs;
    fs.MakeDirs("/d");
    PlayLog log(fs, "/d");
    log.Load();
    // The first and last dates lie outside the four-day window asked for below, and one day
    // appears twice.
    for (const char* d : {"2026-12-01", "2026-12-31", "2026-12-31", "2027-01-01", "2027-01-03", "2027-01-04"})
        log.Append(Clear(0, 1, d));
    PlayLogEntry daily = Clear(0, 0, "2027-01-01");
    daily.kind = PlayLogEntry::Kind::Daily;
    log.Append(daily);
    PlayLogEntry korean = Clear(0, 2, "2027-01-01");
    korean.language = CountryType::Korean;
    log.Append(korean);
    // The window ends on the given day and runs oldest first: December 31 has 2 clears, January 1
    // has a level and a daily, January 2 has none, January 3 has 1. The Korean clear of January 1
    // is not counted here.
    EXPECT_EQ(log.ClearedPerDay(CountryType::English, *CalendarDate::Parse("2027-01-03"), 4),
              (std::vector<int>{2, 2, 0, 1}));
    EXPECT_EQ(log.ClearedPerDay(CountryType::Korean, *CalendarDate::Parse("2027-01-03"), 4),
              (std::vector<int>{0, 1, 0, 0}));
    // Totals take in the whole log, not a window, so the six level clears include December 1 and
    // January 4. Seconds come to 6 * 41 + 40 = 286, the 40 being the daily's.
    PlayLog::Totals t = log.TotalsOf(CountryType::English);
    EXPECT_EQ(t.levels, 6);
    EXPECT_EQ(t.dailies, 1);
    EXPECT_EQ(t.words, 7 * 4);
    EXPECT_EQ(t.hints, 6 * 1 + 0);
    EXPECT_EQ(t.seconds, 6 * 41 + 40);
}

namespace {
// The writer without syncs: a line appended and the file closed, as a plain append does.
bool PlainAppend(FileSystem& fs, const std::string& path, const std::string& line) {
    int h = -1;
    int rc = fs.OpenAppend(path, h);
    // OpenAppend does not create a file, so a missing one is made here.
    if (rc == ENOENT) rc = fs.CreateNew(path, h);
    if (rc) return false;
    bool ok = fs.Write(h, line) == 0;
    // Close stands first in the condition so that the handle is closed even when the write failed.
    return fs.Close(h) == 0 && ok;
}

// Prefixes are the crash points tried, disks the file systems rebuilt from them (several per point
// under the hostile model), and failures the disks whose log came back wrong.
struct Outcome {
    size_t prefixes = 0, disks = 0, failures = 0;
};

// Six appends after a log three lines short of rotating; every rebuilt disk must hold the lines before
// and the acknowledged new ones (the one in flight may be there), in order, nothing else lost.
Outcome Exhaust(Model model, bool plain) {
    // The third append fills the segment, so the rotation falls among the six and its crash points
    // are tried too.
    const int before = static_cast<int>(PlayLog::kSegmentLines) - 3, appends = 6;
    MemoryFileSystem fs;
    fs.MakeDirs("/d");
    // Put on disk before recording starts, so these lines are the starting state and not part of
    // the operations cut short below.
    fs.Put("/d/playLog.txt", Lines(0, 0, before));
    fs.StartRecording();
    {
        PlayLog log(fs, "/d");
        log.Load();
        for (int i = 1; i <= appends; ++i) {
            // Tags the operations that follow with the number of this append, which is how a crash
            // point is later matched to the lines already acknowledged.
            fs.SetStep(i);
            bool ok = plain ? PlainAppend(fs, "/d/playLog.txt", PlayLog::Line(Clear(1, i)))
                            : log.Append(Clear(1, i));
            EXPECT_TRUE(ok);
        }
    }
    auto expect = [&](int n) {
        std::vector<std::pair<int, int>> v;
        for (int i = 0; i < before; ++i)
            v.emplace_back(0, i);
        for (int i = 1; i <= n; ++i)
            v.emplace_back(1, i);
        return v;
    };
    Outcome out;
    const auto& ops = fs.Log();
    // k operations reached the disk before the crash. The last round, k equal to the size, is the
    // whole run.
    for (size_t k = 0; k <= ops.size(); ++k) {
        // The first operation that did not happen names the append in flight, and those before it
        // had returned. Cut inside append 3, two lines are acknowledged and the third may or may
        // not show. After the last operation the value is 7, so all six must be there.
        int inFlight = k < ops.size() ? ops[k].step : appends + 1;
        int acked = inFlight - 1;
        int variants = model == Model::Hostile ? fs.HostileVariants(k) : 1;
        ++out.prefixes;
        for (int v = 0; v < variants; ++v) {
            // Each variant gets a disk of its own, so what one log does while loading cannot touch
            // the next.
            MemoryFileSystem disk = fs.Rebuild(k, model, v);
            PlayLog log(disk, "/d");
            log.Load();
            ++out.disks;
            auto seen = Places(log);
            if (seen != expect(acked) && !(inFlight <= appends && seen == expect(inFlight))) ++out.failures;
        }
    }
    return out;
}

void PrintRow(const char* design, const char* model, const Outcome& o) {
    std::printf("| %-24s | %-13s | %8zu | %8zu | %8zu |\n", design, model, o.prefixes, o.disks, o.failures);
}
} // namespace

TEST(PlayLogCrashTest, EveryCrashPointKeepsEveryAcknowledgedLine) {
    LogCapture quiet;
    std::printf("| %-24s | %-13s | %8s | %8s | %8s |\n", "design", "model", "prefixes", "disks", "failures");
    for (auto [model, name] :
         {std::pair{Model::ProcessCrash, "process crash"}, std::pair{Model::PowerLoss, "power loss"},
          std::pair{Model::Hostile, "hostile"}}) {
        Outcome o = Exhaust(model, false);
        PrintRow("synced append + rotation", name, o);
        // Without enough recorded operations, zero failures would prove nothing.
        EXPECT_GT(o.prefixes, 25u);
        EXPECT_EQ(o.failures, 0u) << name;
    }
}

TEST(PlayLogCrashTest, TheModelsCatchAnAppendWithoutSyncs) {
    // The crash models have teeth: lines a plain append acknowledged are gone after a power loss.
    LogCapture quiet;
    Outcome crash = Exhaust(Model::ProcessCrash, true);
    Outcome power = Exhaust(Model::PowerLoss, true);
    Outcome hostile = Exhaust(Model::Hostile, true);
    PrintRow("plain append (control)", "process crash", crash);
    PrintRow("plain append (control)", "power loss", power);
    PrintRow("plain append (control)", "hostile", hostile);
    // Written bytes outlive the process that wrote them, so a process crash loses nothing even
    // without syncs. Only the other two models can tell the designs apart.
    EXPECT_EQ(crash.failures, 0u);
    EXPECT_GT(power.failures, 0u);
    EXPECT_GT(hostile.failures, 0u);
}
