/*
 * Tests the daily puzzle, a level worked out from a language, a word list and a date. Most tests
 * feed it made-up words from Words, so the size of the list can be set exactly; the last one reads
 * the shipped lists and compares a week in each language with a golden file. Between them they
 * hold the generator to being repeatable, to levels that clear, to answer sets that do not come
 * back within a year, and to making nothing from too short a list.
 */
#include "puzzle/model/DailyPuzzle.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

#include "puzzle/model/LetterText.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/StageMapParser.h"

namespace {

// Distinct made-up words of 3 to 6 letters; n of them in a fixed order.
std::vector<std::string> Words(std::size_t n) {
    // Each word spells its index in base 26, lowest digit first, padded with A: 0 gives AAA, 1
    // gives BAAA and 27 gives BBAAAA. Three letters already tell 17576 indexes apart, far more
    // than the tests ask for, so no word repeats.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t length = 3 + i % 4;
        std::string w;
        std::size_t v = i;
        for (std::size_t k = 0; k < length; ++k, v /= 26)
            w += static_cast<char>('A' + v % 26);
        out.push_back(w);
    }
    return out;
}

// A multiset ignores the order of the answers but keeps duplicates. It is also sorted, which
// set_intersection needs further down.
std::multiset<std::string> AnswerSet(const LevelInfo& level) {
    return {level.answers.begin(), level.answers.end()};
}

} // namespace

TEST(DailyPuzzle, GridSizeFollowsTheWeek) {
    const DailyPuzzle daily(CountryType::English, Words(900));
    // 2027-01-04 is a Monday.
    const int32_t sizes[7] = {4, 4, 5, 5, 5, 6, 6};
    for (int32_t d = 0; d < 7; ++d) {
        EXPECT_EQ(DailyPuzzle::SizeOfWeekday(d), sizes[d]) << d;
        const CalendarDate date{2027, 1, 4 + d};
        const auto level = daily.Make(date);
        ASSERT_TRUE(level) << date.ToString();
        EXPECT_EQ(level->problem.size(), static_cast<std::size_t>(sizes[d])) << date.ToString();
        // The level number is the date written as year, month and day; adding d works because the
        // week stays within January.
        EXPECT_EQ(level->levelNum, 20270104 + d);
    }
}

TEST(DailyPuzzle, NeedsAYearOfDayWords) {
    // Two of every three words are day words: 548 words give the 366 a year needs, 547 do not.
    const struct {
        // 548 words are 182 groups of three, giving 364 day words, and two left over that both
        // count, which makes 366. With 547 only one is left over and the total is 365.
        std::size_t words;
        bool enough;
    } cases[] = {{0, false}, {300, false}, {547, false}, {548, true}, {900, true}};
    for (const auto& c : cases) {
        const DailyPuzzle daily(CountryType::Korean, Words(c.words));
        EXPECT_EQ(daily.HasEnoughWords(), c.enough) << c.words;
        // A list that is too short gives no level at all, not a weaker one.
        EXPECT_EQ(daily.Make({2027, 3, 1}).has_value(), c.enough) << c.words;
    }
}

TEST(DailyPuzzle, SameDaySameLevelAndEveryLevelClears) {
    const auto words = Words(700);
    const DailyPuzzle one(CountryType::English, words), two(CountryType::English, words);
    const DailyPuzzle other(CountryType::Japanese, words);
    int32_t differFromOtherLanguage = 0;
    for (int32_t d = 0; d < 21; ++d) {
        // The date goes through day numbers because the 21 days run from 20 December into January.
        // Three full weeks bring up every weekday's grid size three times.
        const CalendarDate date = CalendarDate::FromDays(CalendarDate{2027, 12, 20}.ToDays() + d);
        const auto a = one.Make(date), b = two.Make(date), c = other.Make(date);
        ASSERT_TRUE(a && b && c) << date.ToString();
        EXPECT_EQ(a->answers, b->answers) << date.ToString();
        EXPECT_EQ(a->problem, b->problem) << date.ToString();
        differFromOtherLanguage += a->answers != c->answers;
        EXPECT_EQ(a->ansCnt, static_cast<int32_t>(a->answers.size()));
        LevelSolver solver(a->answers, a->problem);
        EXPECT_EQ(solver.Solve().status, SolveStatus::Solved) << date.ToString();
        std::size_t letters = 0;
        for (const std::string& answer : a->answers)
            letters += LetterText::SplitLetters(answer).size();
        std::size_t blocks = 0;
        for (const auto& row : a->problem)
            blocks += static_cast<std::size_t>(
                std::count_if(row.begin(), row.end(), [](const std::string& cell) { return cell != "0"; }));
        // A hole is the cell "0". Letters are counted with SplitLetters, not by bytes, so a letter
        // of several bytes still matches one block.
        EXPECT_EQ(letters, blocks) << "every block belongs to one answer";
    }
    EXPECT_EQ(differFromOtherLanguage, 21) << "each language has days of its own";
}

TEST(DailyPuzzle, NoAnswerSetRepeatsWithinAYearEvenOnTheShortestList) {
    // 548 words: exactly 366 day words, so the pool comes round again after 366 days and not before.
    const DailyPuzzle daily(CountryType::SimpleChniese, Words(548));
    const int64_t first = CalendarDate{2027, 6, 1}.ToDays();
    std::vector<std::multiset<std::string>> sets;
    for (int64_t d = 0; d < 367; ++d) {
        const auto level = daily.Make(CalendarDate::FromDays(first + d));
        ASSERT_TRUE(level) << d;
        sets.push_back(AnswerSet(*level));
    }
    // Only the first 366 sets go in, so a size of 366 means that no two of them are equal.
    const std::set<std::multiset<std::string>> distinct(sets.begin(), sets.begin() + 366);
    EXPECT_EQ(distinct.size(), 366u);
    // The day 366 later draws the same day word again: the set is new only through its other words.
    std::vector<std::string> shared;
    // Entries 0 and 366 are 1 June 2027 and 1 June 2028, as 29 February 2028 lies between them.
    std::set_intersection(sets[0].begin(), sets[0].end(), sets[366].begin(), sets[366].end(),
                          std::back_inserter(shared));
    EXPECT_FALSE(shared.empty());
}

// The game's way in reads the shipped lists and makes the days the content tool's golden file holds.
TEST(DailyPuzzle, FromTheShippedContentMakesTheGoldenDays) {
    std::ifstream in(BV_SOURCE_DIR "/tests/unit/tools/maps/data/daily_golden.txt");
    std::string line;
    int32_t compared = 0;
    while (std::getline(in, line)) {
        // A heading such as "# English 2027-01-04 7" opens a block of seven levels. The inner loop
        // reads those lines itself, so this loop goes on after the block.
        if (!line.starts_with("# ") || !line.ends_with(" 2027-01-04 7")) continue;
        const std::string lang = line.substr(2, line.find(' ', 2) - 2);
        const auto ct = CountryTypeFromName(lang);
        ASSERT_TRUE(ct) << lang;
        const DailyPuzzle daily = DailyPuzzle::FromContent(BV_SOURCE_DIR "/content", *ct);
        ASSERT_TRUE(daily.HasEnoughWords()) << lang;
        for (int32_t d = 0; d < 7; ++d) {
            ASSERT_TRUE(std::getline(in, line));
            const LevelInfo want = StageMapParser::ParseLine(line, "daily_golden.txt", d + 1, "en-US");
            const auto made = daily.Make({2027, 1, 4 + d});
            ASSERT_TRUE(made) << lang << " " << d;
            EXPECT_EQ(made->levelNum, want.levelNum);
            EXPECT_EQ(made->answers, want.answers) << lang << " " << d;
            EXPECT_EQ(made->problem, want.problem) << lang << " " << d;
            ++compared;
        }
    }
    // Without this count the test would pass with a golden file that is absent or has no matching
    // heading, since the loop would compare nothing.
    EXPECT_EQ(compared, 35) << "a week of each of the five languages";

    // A folder without word lists has no daily, and says which file it missed.
    std::vector<std::string> problems;
    const DailyPuzzle none =
        DailyPuzzle::FromContent(BV_SOURCE_DIR "/tests", CountryType::English, &problems);
    EXPECT_FALSE(none.HasEnoughWords());
    EXPECT_FALSE(none.Make({2027, 1, 4}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("English.txt"), std::string::npos) << problems[0];
}
