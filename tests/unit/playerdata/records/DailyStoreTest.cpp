// The daily records in their own file: kept across starts, unusable values set aside, the cloud copy.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "playerdata/records/DailyJson.h"

namespace {
// Half past nine in the evening, local time. The date must exist, because the result is
// dereferenced unchecked.
DateTime Day(int y, int m, int d) { return *DateTime::FromCivil(y, m, d, 21, 30, 0, 0, DateTimeKind::Local); }
} // namespace

TEST(DailyStoreTest, SolvesOfEachLanguageComeBackAfterARestart) {
    LogCapture quiet;
    MemoryFileSystem fs;
    TestGame game;
    {
        // This store lives only inside the block, so the one started after it has nothing but the
        // files in `fs` to read from.
        auto store = StartStore(fs, game);
        EXPECT_FALSE(fs.Text("/data/daily.txt").size()) << "no file before the first daily";
        for (int d : {4, 5, 6}) {
            game.now = Day(2027, 1, d);
            // The values differ by day so that a mix-up would show: day 4 gives 64 seconds and 0
            // hints, day 6 gives 66 seconds and 2 hints.
            EXPECT_TRUE(store->RecordDailySolve(60 + d, d - 4, 5));
        }
        // A solve is recorded under the game's current language, so the 6th now gets a Korean
        // record beside the English one.
        game.current = CountryType::Korean;
        game.now = Day(2027, 1, 6);
        EXPECT_TRUE(store->RecordDailySolve(99, 2, 6));
        // The same day again keeps its first solve.
        EXPECT_TRUE(store->RecordDailySolve(1, 0, 6));
    }
    game.current = CountryType::English;
    auto store = StartStore(fs, game);
    const DailyRecord& en = store->Daily().Of(CountryType::English);
    ASSERT_EQ(en.days.size(), 3u);
    EXPECT_EQ(en.days[0], (DailySolve{"2027-01-04", 64, 0}));
    EXPECT_EQ(en.days[2], (DailySolve{"2027-01-06", 66, 2}));
    EXPECT_EQ(store->Daily().Of(CountryType::Korean).days, (std::vector<DailySolve>{{"2027-01-06", 99, 2}}));
    EXPECT_TRUE(store->Daily().Of(CountryType::Japanese).days.empty());
    // The 7th is not solved yet, which does not end the streak: the 4th, 5th and 6th still count
    // as 3.
    DailyStreak s = store->Daily().Streak(CountryType::English, *CalendarDate::Parse("2027-01-07"));
    EXPECT_EQ(s.current, 3);
    EXPECT_EQ(s.best, 3);
    // Three English solves and two Korean ones make 5 plays, although the daily records hold only
    // 4 days.
    EXPECT_EQ(store->Plays().Entries().size(), 5u) << "every solve is logged, the repeat too";
}

TEST(DailyStoreTest, EachSaveHandsTheCloudTheWholeDailyText) {
    LogCapture quiet;
    MemoryFileSystem fs;
    TestGame game;
    auto store = StartStore(fs, game);
    // Anything the start itself handed over is dropped, so the text found below comes from the
    // solve.
    game.cloud.clear();
    game.now = Day(2027, 1, 4);
    store->RecordDailySolve(83, 1, 5);
    std::string last;
    for (const auto& [key, json] : game.cloud)
        if (key == "Daily") last = json;
    // Compared as exact text, which fixes the order of the fields and the lack of spaces, and
    // shows that languages without a solve are not written.
    EXPECT_EQ(last, R"({"English":{"days":[{"date":"2027-01-04","seconds":83,"hints":1}]}})");
    auto back = DailyJson::FromJson(last);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, store->Daily().Records());
}

TEST(DailyStoreTest, AnUnusableRecordIsSetAsideAndTheOtherLanguagesStay) {
    LogCapture log;
    MemoryFileSystem fs;
    TestGame game;
    {
        // Both languages are solved on the same date, so that one can be damaged while the other
        // serves as the check.
        auto store = StartStore(fs, game);
        game.now = Day(2027, 1, 4);
        store->RecordDailySolve(10, 0, 4);
        game.current = CountryType::Korean;
        store->RecordDailySolve(20, 0, 4);
    }
    std::string text = fs.Text("/data/daily.txt");
    auto at = text.find("2027-01-04");
    ASSERT_NE(at, std::string::npos);
    // A date that is no day, with the file's check value made to match.
    auto doc = JsonFileStore::Decode(text);
    ASSERT_TRUE(doc);
    (*doc)["English"]["days"][0]["date"] = "2027-02-30";
    // February 2027 has 28 days, so the date has the right form but no place in the calendar. With
    // the check value fitting, the date itself is what must get the record refused.
    fs.Put("/data/daily.txt", JsonFileStore::Encode(*doc));
    game.current = CountryType::English;
    auto store = StartStore(fs, game);
    EXPECT_TRUE(store->Daily().Of(CountryType::English).days.empty());
    EXPECT_EQ(store->Daily().Of(CountryType::Korean).days.size(), 1u);
    EXPECT_TRUE(log.Contains("2027-02-30"));
    // The name goes on after `corrupt-` with a part the test does not fix, so the paths are
    // searched for the piece that is known.
    bool keptAside = false;
    for (const std::string& p : fs.Paths())
        keptAside = keptAside || p.find("daily.txt.corrupt-") != std::string::npos;
    EXPECT_TRUE(keptAside) << "the copy with the bad value is kept for a look";
}

TEST(DailyJsonTest, ValuesFromOutsideOfTheWrongShapeAreLeftOut) {
    struct Case {
        const char* text;
        size_t languages;
    };
    // One bad day costs its language the whole record, while an empty list of days is still a
    // valid record and counts. Missing hints are not read as 0.
    const Case cases[] = {
        {R"({"English":{"days":[{"date":"2027-01-04","seconds":1,"hints":0}]}})", 1},
        {R"({"English":{"days":[]},"Korean":{"days":[{"date":"2027-01-04","seconds":1,"hints":0}]}})", 2},
        {R"({"English":{"days":[{"date":"2027-13-01","seconds":1,"hints":0}]}})", 0},
        {R"({"English":{"days":[{"date":"2027-01-04","seconds":-1,"hints":0}]}})", 0},
        {R"({"English":{"days":[{"date":"2027-01-04","seconds":1}]}})", 0},
        {R"({"English":{"days":"2027-01-04"}})", 0},
        {R"({"None":{"days":[]}})", 0},
        {R"({"Klingon":{"days":[]},"Japanese":{"days":[]}})", 1},
        {R"([1,2])", 0},
        {R"({"English":)", 0},
    };
    for (const Case& c : cases) {
        auto dic = DailyJson::FromJson(c.text);
        // No result and an empty result both count as 0 languages, so the table does not tell them
        // apart.
        EXPECT_EQ(dic ? dic->size() : 0u, c.languages) << c.text;
    }
    // Days from outside come in date order, each once.
    auto dic = DailyJson::FromJson(
        R"({"English":{"days":[{"date":"2027-01-05","seconds":2,"hints":0},{"date":"2027-01-04","seconds":1,"hints":0},{"date":"2027-01-05","seconds":9,"hints":0}]}})");
    ASSERT_TRUE(dic);
    // The 5th comes twice, with 2 and then 9 seconds. The first in the text wins, and the 4th
    // moves ahead of it.
    EXPECT_EQ((*dic)[CountryType::English].days,
              (std::vector<DailySolve>{{"2027-01-04", 1, 0}, {"2027-01-05", 2, 0}}));
}
