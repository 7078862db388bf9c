/*
 * Runs the stage manager against stage files written to temporary content and checks what it
 * loads, counts, logs and throws. Counting stages works on a fresh manager, while lookups need a
 * language chosen first, either with ChangeStageMap, which parses its files at once, or with
 * OpenStageMap, which leaves each stage until one of its levels is asked for. Both fill the same
 * stageList and curStage. The later tests cover the checks on a level's answers and grid, which
 * take their data as arguments and need no loaded stage.
 */
#include "puzzle/model/StageMapManager.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "TempContent.h"
#include "puzzle/model/ContentError.h"

namespace {

// GoogleTest builds a new fixture for each test, so the log list starts empty every time.
struct Fixture : ::testing::Test {
    TempContent content;
    std::vector<std::string> logs;

    // The logging callback holds a pointer to the fixture, so a manager must not outlive the test
    // that made it.
    StageMapManager Make() {
        return StageMapManager(content.Root(), "en-US",
                               [this](std::string_view line) { logs.emplace_back(line); });
    }

    // The English stages hold 2, 1 and 3 levels, so a count tells which stage was read. The jump
    // from stage_01 to stage_10 shows that a stage's index is its place in name order, not the
    // number in its name. The notes file must not count as a stage.
    void WriteEnglishStages() {
        content.Write("stages/English/stage_00.txt", "1 1 AB A/B 0/0\n2 1 CD C/D 0/0\n");
        content.Write("stages/English/stage_01.txt", "3 2 ZY XW Z/Y X/W\n");
        content.Write("stages/English/stage_10.txt", "4 1 EF E/F 0/0\n5 1 EF E/F 0/0\n6 1 EF E/F 0/0\n");
        content.Write("stages/English/notes.txt", "not a stage");
        content.Write("stages/Korean/stage_00.txt",
                      "1 1 \xEA\xB0\x80\xEB\x82\x98 \xEA\xB0\x80/\xEB\x82\x98 0/0\n");
    }
};

} // namespace

TEST_F(Fixture, CountsStageFilesWithoutParsing) {
    WriteEnglishStages();
    // A file that cannot be parsed still counts as one stage, which shows that counting does not
    // read levels.
    content.Write("stages/Japanese/stage_00.txt", "garbage that would not parse");
    const StageMapManager manager = Make();
    EXPECT_EQ(manager.GetStageCnt(CountryType::English), 3);
    EXPECT_EQ(manager.GetStageCnt(CountryType::Korean), 1);
    EXPECT_EQ(manager.GetStageCnt(CountryType::Japanese), 1);
    EXPECT_EQ(manager.GetStageCnt(CountryType::SimpleChniese), 0);
    EXPECT_EQ(manager.GetStageCnt(CountryType::TraditionalChniese), 0);
    // None and the two cast values must fail with the same message instead of giving a count of
    // zero, which is what a language without files gives.
    for (CountryType bad : {CountryType::None, static_cast<CountryType>(6), static_cast<CountryType>(-1)}) {
        try {
            (void)manager.GetStageCnt(bad);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), "CountryType is Wrong!!!");
        }
    }
    EXPECT_TRUE(manager.stageList.empty());
}

TEST_F(Fixture, LoadsStagesInNameOrderAndAnswersLookups) {
    WriteEnglishStages();
    StageMapManager manager = Make();
    manager.ChangeStageMap(CountryType::English);
    ASSERT_EQ(manager.stageList.size(), 3u);
    // curStage is the address of a member of this same manager, not of a separate copy.
    EXPECT_EQ(manager.curStage, &manager.stageEng);
    EXPECT_EQ(manager.GetStageLevelCount(0), 2);
    EXPECT_EQ(manager.GetStageLevelCount(1), 1);
    // Index 2 is stage_10, the third file by name.
    EXPECT_EQ(manager.GetStageLevelCount(2), 3);
    EXPECT_EQ(manager.GetCurrStageLevelCount(2), 3);
    // Both indexes start at zero, so (0, 1) is the second line of stage_00, whose grid begins with
    // C.
    EXPECT_EQ(manager.GetStageMap(0, 1)[0][0], "C");
    EXPECT_TRUE(logs.empty());

    manager.ChangeStageMap(CountryType::Korean);
    // Switching language replaces the list: three English stages give way to one Korean stage.
    ASSERT_EQ(manager.stageList.size(), 1u);
    EXPECT_EQ(manager.GetAnswer(0, 0).front(), "\xEA\xB0\x80\xEB\x82\x98");
}

TEST_F(Fixture, StagePastTheLastHasNoLevels) {
    WriteEnglishStages();
    StageMapManager manager = Make();
    manager.ChangeStageMap(CountryType::English);
    EXPECT_EQ(manager.GetStageLevelCount(3), 0);
    EXPECT_EQ(manager.GetCurrStageLevelCount(7), 0);
    EXPECT_EQ(manager.GetStageLevelCount(-1), 0);
    // Both count methods report a missing stage through the same log text and return zero rather
    // than throw, for a negative index too.
    EXPECT_EQ(logs, (std::vector<std::string>{"Not have stage3", "Not have stage7", "Not have stage-1"}));
}

TEST_F(Fixture, AnswerArrayIsTheLevelsOwn) {
    WriteEnglishStages();
    StageMapManager manager = Make();
    manager.ChangeStageMap(CountryType::English);
    // GetAnswer hands out a reference to the stored answers, so a caller that reorders them
    // changes the level for later readers. ZY before XW is unsorted on purpose, which makes the
    // sort visible in stageList.
    std::vector<std::string>& answers = manager.GetAnswer(1, 0);
    EXPECT_EQ(answers, (std::vector<std::string>{"ZY", "XW"}));
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(manager.stageList[1][0].answers, (std::vector<std::string>{"XW", "ZY"}));
    EXPECT_EQ(&manager.GetAnswer(1, 0), &manager.stageList[1][0].answers);
}

TEST_F(Fixture, LookupsOutsideTheLoadedLevelsThrowInsteadOfReadingPastTheEnd) {
    WriteEnglishStages();
    StageMapManager manager = Make();
    EXPECT_THROW((void)manager.GetStageMap(0, 0), std::out_of_range); // nothing loaded yet
    manager.ChangeStageMap(CountryType::English);
    // Stage 0 holds levels 0 and 1, so 2 is the first index past its end.
    EXPECT_THROW((void)manager.GetStageMap(0, 2), std::out_of_range);
    EXPECT_THROW((void)manager.GetAnswer(3, 0), std::out_of_range);
    EXPECT_THROW((void)manager.GetAnswer(0, -1), std::out_of_range);
}

TEST_F(Fixture, UnknownLanguageLoadsNothing) {
    WriteEnglishStages();
    StageMapManager manager = Make();
    manager.ChangeStageMap(CountryType::English);
    // English is loaded first to show that an unknown language clears the old stages and the
    // pointer, instead of leaving them in place.
    manager.ChangeStageMap(CountryType::None);
    EXPECT_TRUE(manager.stageList.empty());
    EXPECT_EQ(manager.curStage, nullptr);
    EXPECT_EQ(logs, (std::vector<std::string>{"Stage can't load!!"}));
}

TEST_F(Fixture, MalformedFileStopsTheLoadAndKeepsEarlierStages) {
    content.Write("stages/English/stage_00.txt", "1 1 AB A/B 0/0\n");
    content.Write("stages/English/stage_01.txt", "1 1 AB A/B 0/0\n9 2 AB A/B 0/0\n");
    content.Write("stages/English/stage_02.txt", "1 1 AB A/B 0/0\n");
    StageMapManager manager = Make();
    try {
        manager.ChangeStageMap(CountryType::English);
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "AnsCnt is Wrong!1, 9");
        // For this error what() carries the bare message; the file and line come only through
        // Describe().
        EXPECT_EQ(e.Describe(), "stage_01.txt line 2: AnsCnt is Wrong!1, 9");
    }
    // The stage read before the failure stays, and stage_02 is not reached even though its own
    // line is well formed.
    EXPECT_EQ(manager.stageList.size(), 1u);
}

TEST_F(Fixture, IsOverThanMyCountryLogsTheCount) {
    WriteEnglishStages();
    const StageMapManager manager = Make();
    // The index is over once it equals the count: with three stages, 2 is still inside and 3 is
    // not.
    EXPECT_FALSE(manager.IsOverThanMyCountry(CountryType::English, 2));
    EXPECT_TRUE(manager.IsOverThanMyCountry(CountryType::English, 3));
    EXPECT_EQ(logs.front(), "ct: English, stageLen : 3, stgeIDx: 2");
    EXPECT_THROW((void)manager.IsOverThanMyCountry(CountryType::None, 0), ContentError);
}

TEST_F(Fixture, IsValidStageCountsOverlapsButStaysValid) {
    const StageMapManager manager = Make();
    int32_t overlaps = 0;
    const LevelGrid grid = {{"A", "B"}, {"0", "0"}};
    EXPECT_TRUE(manager.IsValidStage({"AB", "BA"}, grid, 12, overlaps));
    // AB and BA share both cells, yet the counter rises by one, so it does not count shared cells.
    // The third argument, 12, appears in the log.
    EXPECT_EQ(overlaps, 1);
    EXPECT_EQ(logs, (std::vector<std::string>{"OVERLAP!: 12"}));

    logs.clear();
    const LevelGrid example = {{"C", "A", "T"}, {"D", "O", "G"}, {"X", "0", "Z"}};
    EXPECT_TRUE(manager.IsValidStage({"CAT", "DOG"}, example, 7, overlaps));
    // The counter still holds 1 from the call above: a grid without overlaps neither adds to it
    // nor resets it. X and Z stay unused and the result is still true, so leftover blocks do not
    // fail this check.
    EXPECT_EQ(overlaps, 1);
    EXPECT_TRUE(logs.empty());
}

TEST_F(Fixture, IsValidStageFailsForAnAnswerThatCannotBeTraced) {
    const StageMapManager manager = Make();
    struct Case {
        std::vector<std::string> answers;
        LevelGrid grid;
    };
    const Case cases[] = {
        {{"CAT", "COW"}, {{"C", "A", "T"}, {"D", "O", "G"}, {"X", "0", "Z"}}},
        {{"TAT"}, {{"T", "A"}, {"0", "0"}}},                           // a path may not reuse a cell
        {{"CX"}, {{"C", "A", "T"}, {"D", "O", "G"}, {"X", "0", "Z"}}}, // not neighbours
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        int32_t overlaps = 0;
        EXPECT_FALSE(manager.IsValidStage(cases[i].answers, cases[i].grid, 1, overlaps));
        // A failed trace must leave the overlap counter untouched.
        EXPECT_EQ(overlaps, 0);
    }
}

TEST_F(Fixture, FindMatchAnswerTriesNeighboursInReadingOrder) {
    // Two ways to spell ABA from the centre's neighbours; the search must take the upper-left A first.
    const LevelGrid grid = {{"A", "0", "A"}, {"0", "B", "0"}, {"0", "0", "0"}};
    std::vector<std::vector<int32_t>> uses(3, std::vector<int32_t>(3, 0));
    // The stack is seeded with the start cell, the A at the upper right. From there the search
    // goes to B in the centre and on to the A at the upper left.
    std::vector<GridCell> stack{{0, 2}};
    ASSERT_TRUE(StageMapManager::FindMatchAnswer("ABA", grid, stack, uses));
    EXPECT_EQ(stack.size(), 1u); // the search leaves the stack as it found it
    const std::vector<std::vector<int32_t>> expected = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    EXPECT_EQ(uses, expected); // the start cell is counted by the caller
}

TEST(StageMapChecks, IsAllIncludedAnswerInMap) {
    const std::vector<std::string> lines = {"C/A/T", "D/O/G", "X/0/Z"};
    // Only the presence of letters matters here, not whether they touch: ZAX passes although Z and
    // A are not neighbours.
    EXPECT_TRUE(StageMapManager::IsAllIncludedAnswerInMap({"CAT", "DOG", "GOD", "ZAX"}, lines));
    EXPECT_FALSE(StageMapManager::IsAllIncludedAnswerInMap({"CAT", "COW"}, lines));
    EXPECT_TRUE(StageMapManager::IsAllIncludedAnswerInMap({}, lines));
    EXPECT_TRUE(StageMapManager::IsAllIncludedAnswerInMap({"\xEA\xB0\x80"}, {"\xEA\xB0\x80/\xEB\x82\x98"}));
    // The two Korean letters differ only in their last byte, so matching the leading bytes is not
    // enough.
    EXPECT_FALSE(StageMapManager::IsAllIncludedAnswerInMap({"\xEA\xB0\x81"}, {"\xEA\xB0\x80/\xEB\x82\x98"}));
}

// Opening a language parses a stage only when one of its levels is asked for; the level counts known
// before, from the lines, are those the parse gives, whatever the line breaks.
TEST_F(Fixture, OpenedStagesParseWhenFirstAskedFor) {
    const char* texts[] = {
        "1 1 AB A/B 0/0\n2 1 CD C/D 0/0\n", // LF, a break after the last line
        "1 1 AB A/B 0/0\r\n2 1 CD C/D 0/0", // CRLF, none after the last
        ("\xEF\xBB\xBF"
         "1 1 AB A/B 0/0\r2 1 CD C/D 0/0\r\n3 1 EF E/F 0/0\n"), // a BOM, CR
        "1 1 ab a/b 0/0\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Each pass overwrites the same files, so both managers are built anew after the write.
        content.Write("stages/English/stage_00.txt", text);
        content.Write("stages/English/stage_01.txt", "1 2 AB CD A/B C/D\n");
        // The eager manager is the reference: the lazy one must give the same counts, answers and
        // grids.
        StageMapManager eager = Make();
        eager.ChangeStageMap(CountryType::English);
        StageMapManager lazy = Make();
        lazy.OpenStageMap(CountryType::English);
        ASSERT_EQ(lazy.stageList.size(), eager.stageList.size());
        EXPECT_EQ(lazy.curStage, &lazy.stageEng);
        for (int32_t s = 0; s < 2; ++s) {
            ASSERT_EQ(lazy.GetStageLevelCount(s), eager.GetStageLevelCount(s));
            // The level count is already known while the stage's own list is still empty, so
            // callers cannot use the list's size as the count here.
            EXPECT_TRUE(lazy.stageList[s].empty()) << "stage " << s << " parsed before it was asked for";
        }
        for (int32_t l = 0; l < eager.GetStageLevelCount(0); ++l) {
            EXPECT_EQ(lazy.GetAnswer(0, l), eager.GetAnswer(0, l));
            EXPECT_EQ(lazy.GetStageMap(0, l), eager.GetStageMap(0, l));
        }
        EXPECT_TRUE(lazy.stageList[1].empty()) << "asking for stage 0 parsed stage 1";
        EXPECT_EQ(lazy.GetStageLevelCount(0), eager.GetStageLevelCount(0));
        // The first index past the end must throw on the lazy path too, after the stage has been
        // parsed.
        EXPECT_THROW((void)lazy.GetStageMap(0, eager.GetStageLevelCount(0)), std::out_of_range);
    }
    // A malformed line is found when its stage is opened, naming the file and line.
    content.Write("stages/English/stage_01.txt", "1 2 AB CD A/B C/D\n2 3 AB A/B 0/0\n");
    StageMapManager lazy = Make();
    lazy.OpenStageMap(CountryType::English);
    // Opening and counting succeed on the bad file, because the count of 2 comes from its lines
    // alone.
    EXPECT_EQ(lazy.GetStageLevelCount(1), 2);
    // Level 0 sits on a good line, but asking for it parses the whole stage and so meets the bad
    // second line.
    try {
        (void)lazy.GetStageMap(1, 0);
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("stage_01.txt line 2"), std::string::npos) << e.what();
    }
}
