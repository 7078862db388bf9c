/*
 * Tests a checker of game content by writing a small valid content tree into a temporary folder,
 * breaking one thing in it and looking for the matching error. WriteMinimalContent supplies the
 * valid tree, so a failure can be put down to the change a case makes. Two ways in are covered:
 * Run, which returns false and leaves its findings in errors, and CheckAtStart, which throws a
 * ContentError or returns the parsed levels by language. Later tests pass those levels, and the
 * raw texts collected by ContentCheckRecord::Digest, on to StageMapManager, which has to adopt
 * them before its map is opened.
 */
#include "puzzle/model/ContentChecker.h"
#include "puzzle/model/ContentCheckRecord.h"

#include <fstream>
#include <gtest/gtest.h>

#include "TempContent.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/StageMapManager.h"

namespace {

// Every language's tutorials at the first three levels of stage 0.
std::string
TutorialsFile(const std::string& english = R"({"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [0, 2]})") {
    // The text starts as a single brace, so a size above 1 means a language has already been
    // written and a comma is due. Only English takes the argument; the other languages keep good
    // levels, which leaves the English entry as the single difference.
    std::string text = "{";
    for (CountryType ct : kContentLanguages)
        text +=
            std::string(text.size() > 1 ? ", " : "") + "\"" + CountryTypeName(ct) + "\": " +
            (ct == CountryType::English ? english : R"({"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [0, 2]})");
    return text + "}";
}

// The smallest content that passes: every language with the stages the review points need, and tutorial
// levels that suit their pages (one word; two words; a level where tracing AB on the left jams the grid).
void WriteMinimalContent(const TempContent& content) {
    content.Write("settings.json", R"({"storage": {"secureKeys": ["ZCftQNuz", "sla9LNIO", "aNFS0WCU", )"
                                   R"("CdpbD0bH", "bBzwUbIn"], "securePrivateKey": "mPieSMthKCLrBpxh"}})");
    content.Write("stages/tutorials.json", TutorialsFile());
    for (CountryType ct : kContentLanguages) {
        const std::string lang = CountryTypeName(ct);
        // Stage 0 gets three hand-written levels and filler up to 31; the other ten stages get
        // seven each, so their last level index is 6. The filler in stage 0 starts at l = 3 and is
        // numbered from 4, so the numbers run on without a gap.
        for (int s = 0; s < 11; ++s) {
            // The third level is 3 by 3, with A B A on top and C under the left A. Tracing AB from
            // the left A leaves an A at (0, 2) and the C at (1, 0), which do not touch, so AC is
            // lost. Starting AB from the right A clears the level.
            std::string text =
                s == 0 ? "1 1 AB A/B 0/0\n2 2 AB CD A/B C/D\n3 2 AB AC A/B/A C/0/0 0/0/0\n" : "";
            const int levels = s == 0 ? 31 : 7;
            for (int l = s == 0 ? 3 : 0; l < levels; ++l)
                text += std::to_string(l + 1) + " 2 AB CD A/B C/D\n";
            content.Write("stages/" + lang + "/stage_" + (s < 10 ? "0" : "") + std::to_string(s) + ".txt",
                          text);
        }
        // The words are lower case while the answers are AB and CD, so this content passes only
        // because words are upper-cased before they are compared.
        content.Write("collection/" + lang + ".txt", "*Letters\nab\ncd\n");
    }
}

// Looks for a part of a message anywhere in the list, because one broken file can raise several
// errors and a case fixes only the words it is about.
bool HasError(const ContentChecker& checker, const std::string& part) {
    for (const std::string& e : checker.errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

// This is the baseline for the other tests: if the minimal content were refused, their
// EXPECT_FALSE on Run would hold whether or not the planted fault was noticed.
TEST(ContentChecker, MinimalContentPasses) {
    TempContent content;
    WriteMinimalContent(content);
    ContentChecker checker(content.Root(), "en-US");
    EXPECT_TRUE(checker.Run()) << (checker.errors.empty() ? "" : checker.errors.front());
    // There is one report for each language, with one entry for each stage file. The count is
    // asserted, not just expected, because the next line indexes the first report.
    ASSERT_EQ(checker.reports.size(), 5u);
    EXPECT_EQ(checker.reports[0].stages.size(), 11u);
}

TEST(ContentChecker, FlagsEachKindOfFault) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"stages/English/stage_03.txt", "1 1 AB A/B 0/0\n7 3 CAT DOG C/A/T D/O/G X/Y/Z\n",
         "stages/English/stage_03.txt line 2: AnsCnt is Wrong!1, 7"},
        {"stages/English/stage_03.txt", "1 1 AB A/B 0/0\r\n\r\n", "stage_03.txt line 2: the level number"},
        {"stages/English/stage_03.txt", "5 1 AB A/B C/0\n", "line 1 (level 5): can't be cleared"},
        {"stages/English/stage_03.txt", "5 2 AB AB A/B A/B\n", "listed twice"},
        {"stages/English/stage_03.txt", "5 1 AZ A/B 0/0\n", "letter the grid does not have"},
        {"stages/English/stage_03.txt", "5 1 AC A/0/0 0/0/0 0/0/C\n", "(level 5): an answer can't be traced"},
        {"stages/English/stage_03.txt", "5 1 AXB A/XX/B 0/0/0 0/0/0\n", "not one BMP character"},
        {"stages/English/stage_03.txt",
         "5 1 AB A/B/0/0/0/0/0 0/0/0/0/0/0/0 0/0/0/0/0/0/0 0/0/0/0/0/0/0 "
         "0/0/0/0/0/0/0 0/0/0/0/0/0/0 0/0/0/0/0/0/0\n",
         "grid size 7 outside 2..6"},
        {"stages/English/stage_10.txt", "1 2 AB CD A/B C/D\n",
         "review point (STAGE Idx): 10 / (LEVEL Idx): 6"},
        {"collection/English.txt", "*Letters\nab\n\ncd\n", "collection/English.txt line 3: empty line"},
        {"collection/English.txt", "*Letters\nab\nzz\n", "\"ZZ\" (Letters) is not an answer"},
        {"collection/Korean.txt", "*Letters\nab\n\xF0\x9F\x98\x80\n", "is not BMP-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TempContent content;
        // The content is written afresh for each case, so a fault from one case can't carry over
        // into the next.
        WriteMinimalContent(content);
        content.Write(c.file, c.text);
        ContentChecker checker(content.Root(), "en-US");
        EXPECT_FALSE(checker.Run());
        EXPECT_TRUE(HasError(checker, c.error)) << (checker.errors.empty() ? "" : checker.errors.front());
    }
}

TEST(ContentChecker, TutorialLevelsMustSuitTheirPages) {
    TempContent content;
    WriteMinimalContent(content);
    // Level 1 still suits its page. Level 2 now has one answer where its page needs two. Level 3
    // has one block for each letter, so AB and CD can each be traced in only one way and no trace
    // can jam the grid.
    std::string stage0 = "1 1 AB A/B 0/0\n2 1 AB A/B 0/0\n3 2 AB CD A/B C/D\n";
    // The filler keeps stage 0 at 31 levels, as in the minimal content, so only the first three
    // levels differ in substance.
    for (int l = 3; l < 31; ++l)
        stage0 += "9 2 AB CD A/B C/D\n";
    content.Write("stages/English/stage_00.txt", stage0);
    ContentChecker checker(content.Root(), "en-US");
    EXPECT_FALSE(checker.Run());
    // The good first level must not be blamed along with the two bad ones.
    EXPECT_FALSE(HasError(checker, "tutorial 1"));
    EXPECT_TRUE(HasError(checker, "tutorial 2 at (STAGE Idx): 0 / (LEVEL Idx): 1: should have two answers"));
    EXPECT_TRUE(HasError(checker, "tutorial 3 at (STAGE Idx): 0 / (LEVEL Idx): 2: no wrong trace"));
}

TEST(ContentChecker, TutorialFileFaultsNameTheFileAndField) {
    struct Case {
        const char* why;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"missing", "", "Tutorial levels can't be read"},
        {"not JSON", "{\n  \"English\": {\n}", "stages/tutorials.json line 3: not JSON"},
        {"a language left out", R"({"English": {"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [0, 2]}})",
         "stages/tutorials.json: no tutorial levels for Korean"},
        {"a name left out", TutorialsFile(R"({"tuto1": [0, 0], "tuto3": [0, 2]})"),
         "stages/tutorials.json English.tuto2: is missing"},
        {"a level past the stage", TutorialsFile(R"({"tuto1": [0, 0], "tuto2": [0, 40], "tuto3": [0, 2]})"),
         "stages/English/tutorial 2 at (STAGE Idx): 0 / (LEVEL Idx): 40: no such level"},
        {"a stage past the last", TutorialsFile(R"({"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [12, 2]})"),
         "stages/English/tutorial 3 at (STAGE Idx): 12 / (LEVEL Idx): 2: no such level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        WriteMinimalContent(content);
        if (c.text.empty())
            std::filesystem::remove(content.Root() / "stages" / "tutorials.json");
        else
            content.Write("stages/tutorials.json", c.text);
        ContentChecker checker(content.Root(), "en-US");
        EXPECT_FALSE(checker.Run());
        EXPECT_TRUE(HasError(checker, c.error)) << (checker.errors.empty() ? "" : checker.errors.front());
    }
}

TEST(ContentChecker, ReadsContentInTheCultureItIsGiven) {
    // A hand-written lower-case level beside an upper-case catalogue word: on a Turkish device "pig" is
    // "PİG", which the catalogue's "PIG" no longer matches.
    struct Case {
        const char* culture;
        bool passes;
    };
    for (const Case& c : {Case{"en-US", true}, Case{"tr-TR", false}}) {
        SCOPED_TRACE(c.culture);
        TempContent content;
        WriteMinimalContent(content);
        // Level 4 lays out p i over g 0. The step from i at (0, 1) to g at (1, 0) is a diagonal
        // one, so the word can be traced and only the culture decides whether the content passes.
        std::string stage =
            "1 1 AB A/B 0/0\n2 2 AB CD A/B C/D\n3 2 AB AC A/B/A C/0/0 0/0/0\n4 1 pig p/i g/0\n";
        // Four levels are written by hand here, so the filler starts at index 4 and still ends at
        // 31 levels.
        for (int l = 4; l < 31; ++l)
            stage += std::to_string(l + 1) + " 2 AB CD A/B C/D\n";
        content.Write("stages/English/stage_00.txt", stage);
        content.Write("collection/English.txt", "*Letters\nAB\nCD\nPIG\n");
        ContentChecker checker(content.Root(), c.culture);
        EXPECT_EQ(checker.Run(), c.passes) << (checker.errors.empty() ? "" : checker.errors.front());
        if (!c.passes) {
            // The Turkish run has to fail for this reason; a false result alone could come from
            // some other fault.
            EXPECT_TRUE(HasError(checker, "\"PIG\" (Letters) is not an answer"));
        }
    }
}

// The game's start runs the same checker on a small solver budget and stops at the first problem, naming
// the language folder, the file and the line.
TEST(ContentChecker, StartStopsOnContentThatCannotBePlayed) {
    struct Case {
        const char* why;
        const char* file;
        const char* text; // nullptr: the file is taken away
        const char* error;
    };
    // In the case without an exact cover, the top row is B A C and a second A stands at (2, 2). AB
    // and AC can each be traced through the middle A, but not both, because the far A touches
    // neither B nor C. It therefore differs from the case above it, where a single answer has no
    // path at all.
    const Case cases[] = {
        {"a letter the grid lacks", "stages/English/stage_03.txt", "1 2 AB CZ A/B C/D\n",
         "stages/English/stage_03.txt line 1 (level 1): an answer uses a letter the grid does not have"},
        {"a cell no answer covers", "stages/English/stage_03.txt", "1 2 AB CD A/B C/D\n2 1 AB A/B C/0\n",
         "stages/English/stage_03.txt line 2 (level 2): can't be cleared: 1 \"C\" block(s) left over"},
        {"a 7 x 7 grid", "stages/Korean/stage_05.txt",
         "1 1 AB A/B/0/0/0/0/0 0/0/0/0/0/0/0 0/0/0/0/0/0/0 0/0/0/0/0/0/0 0/0/0/0/0/0/0 0/0/0/0/0/0/0 "
         "0/0/0/0/0/0/0\n",
         "stages/Korean/stage_05.txt line 1 (level 1): grid size 7 outside 2..6"},
        {"a duplicate answer", "stages/English/stage_03.txt", "1 2 AB AB A/B A/B\n",
         "stages/English/stage_03.txt line 1 (level 1): answer \"AB\" is listed twice"},
        {"bytes that are not UTF-8", "stages/Japanese/stage_01.txt", "1 1 A\xFF A/\xFF 0/0\n",
         "stages/Japanese/stage_01.txt line 1 (level 1): a cell is not one BMP character"},
        {"an answer that can't be traced", "stages/English/stage_03.txt", "1 1 AC A/0/0 0/0/0 0/0/C\n",
         "stages/English/stage_03.txt line 1 (level 1): an answer can't be traced"},
        {"blocks no exact cover uses", "stages/English/stage_03.txt", "1 2 AB AC B/A/C 0/0/0 0/0/A\n",
         "stages/English/stage_03.txt line 1 (level 1): can't be cleared: no way to trace every answer"},
        {"an empty stage file", "stages/English/stage_03.txt", "", "stages/English/stage_03.txt: no levels"},
        {"a missing stage file", "stages/English/stage_03.txt", nullptr,
         "stages/English/stage_03.txt: missing (the next stage file is stage_04.txt)"},
        {"a missing language folder", "stages/SimpleChniese", nullptr,
         "stages/SimpleChniese/: no stage files"},
        {"a missing catalogue", "collection/English.txt", nullptr, "collection/English.txt: missing"},
        {"a malformed line", "stages/English/stage_03.txt", "1 2 AB CD A/B C/D\n2 3 AB CD A/B C/D\n",
         "stages/English/stage_03.txt line 2: AnsCnt is Wrong!1, 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        WriteMinimalContent(content);
        if (c.text)
            content.Write(c.file, c.text);
        else
            content.Remove(c.file);
        try {
            (void)ContentChecker::CheckAtStart(content.Root(), "en-US");
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test through the framework.
            ADD_FAILURE() << "the start went on";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The message has to hold the content root as well as the relative path, so that it
            // tells which folder was read.
            EXPECT_NE(what.find(content.Root().string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
        }
    }
    // The same call on unbroken content must not throw, or the cases above would prove nothing.
    TempContent good;
    WriteMinimalContent(good);
    EXPECT_NO_THROW((void)ContentChecker::CheckAtStart(good.Root(), "en-US"));
}

// The start parses the stage files once: the levels the check hands over are those the game's own load
// reads from the files, for every language, with the culture's upper-casing.
TEST(ContentChecker, StartHandsOverTheLevelsItParsed) {
    TempContent content;
    WriteMinimalContent(content);
    // The small i makes the culture visible: the answer becomes IQ under en-US and takes a dotted
    // capital under tr-TR. The catalogue lists iq in small letters too, so both sides change alike
    // and the check passes in both cultures.
    content.Write("stages/English/stage_02.txt", "1 1 iq i/q 0/0\n2 2 AB CD A/B C/D\n");
    content.Write("collection/English.txt", "*Letters\nab\ncd\niq\n");
    for (const char* culture : {"en-US", "tr-TR"}) {
        SCOPED_TRACE(culture);
        // Parsed anew for each culture, because the loop below moves each language's levels out of
        // the map.
        ContentChecker::ParsedLevels parsed = ContentChecker::CheckAtStart(content.Root(), culture);
        ASSERT_EQ(parsed.size(), std::size(kContentLanguages));
        for (CountryType ct : kContentLanguages) {
            SCOPED_TRACE(CountryTypeName(ct));
            StageMapManager fresh(content.Root(), culture);
            fresh.ChangeStageMap(ct);
            StageMapManager adopting(content.Root(), culture);
            // The levels must be handed over before ChangeStageMap, which is the call that fills
            // stageList.
            adopting.Adopt(ct, std::move(parsed.at(ct)));
            adopting.ChangeStageMap(ct);
            // The sizes are asserted before the lists are indexed side by side; a shorter adopted
            // list would otherwise be read past its end.
            ASSERT_EQ(adopting.stageList.size(), fresh.stageList.size());
            for (std::size_t s = 0; s < fresh.stageList.size(); ++s) {
                ASSERT_EQ(adopting.stageList[s].size(), fresh.stageList[s].size());
                for (std::size_t l = 0; l < fresh.stageList[s].size(); ++l) {
                    EXPECT_EQ(adopting.stageList[s][l].levelNum, fresh.stageList[s][l].levelNum);
                    EXPECT_EQ(adopting.stageList[s][l].answers, fresh.stageList[s][l].answers);
                    EXPECT_EQ(adopting.stageList[s][l].problem, fresh.stageList[s][l].problem);
                }
            }
        }
    }
}

// The start reads each stage file once: the digest hands its bytes on, and the check judges and the stage
// maps play exactly the bytes the note's digest covers, even when a file changes on disk after the read.
TEST(ContentChecker, StartChecksAndPlaysTheBytesItHashed) {
    TempContent content;
    WriteMinimalContent(content);
    const std::string file = "stages/English/stage_00.txt";
    std::ifstream in(content.Root() / file);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StageMapManager::Texts texts;
    ASSERT_TRUE(ContentCheckRecord::Digest(content.Root(), "en-US", &texts));
    ASSERT_EQ(texts.size(), std::size(kContentLanguages));
    ASSERT_EQ(texts.at(CountryType::English).size(), 11u);
    // The first text belongs to stage_00, so the texts lie in stage order, and it must match the
    // file byte for byte.
    EXPECT_EQ(texts.at(CountryType::English).front(), read);
    // The file changes under the start: the level that was read stays the one checked and played.
    content.Write(file, "1 1 AZ A/B 0/0\n" + read.substr(read.find('\n') + 1));
    // The new first line asks for AZ on a grid of A and B. Without texts the check reads the disk
    // and meets that line.
    EXPECT_THROW((void)ContentChecker::CheckAtStart(content.Root(), "en-US"), ContentError)
        << "read again, the changed file is refused";
    // Copied first, because the next call moves texts away and the stage maps below still need
    // them.
    StageMapManager::Texts forPlay = texts;
    EXPECT_NO_THROW((void)ContentChecker::CheckAtStart(content.Root(), "en-US", std::move(texts)));
    for (bool lazily : {true, false}) {
        SCOPED_TRACE(lazily ? "OpenStageMap" : "ChangeStageMap");
        StageMapManager maps(content.Root(), "en-US");
        maps.AdoptTexts(CountryType::English, forPlay.at(CountryType::English));
        maps.AdoptTexts(CountryType::Korean, forPlay.at(CountryType::Korean));
        lazily ? maps.OpenStageMap(CountryType::English) : maps.ChangeStageMap(CountryType::English);
        // AB can come only from the kept text, since the file on disk now says AZ.
        EXPECT_EQ(maps.GetAnswer(0, 0), (std::vector<std::string>{"AB"}));
        // Kept texts serve one load: the next one reads the files.
        maps.ChangeStageMap(CountryType::English);
        // Loading a stage map does not judge it: the level that CheckAtStart refused is served
        // here as it is written.
        EXPECT_EQ(maps.GetAnswer(0, 0), (std::vector<std::string>{"AZ"}));
    }
    // A digest that can't be made hands nothing on.
    content.Fifo("stages/Korean/stage_11.txt");
    // Stages 0 to 10 can still be read, yet one pipe among the Korean files must leave the output
    // empty, not partly filled.
    StageMapManager::Texts none;
    EXPECT_FALSE(ContentCheckRecord::Digest(content.Root(), "en-US", &none));
    EXPECT_TRUE(none.empty());
}

// brimvale-maps check fails on a settings.json the game could not use.
TEST(ContentChecker, SettingsFileMustBeUsable) {
    struct Case {
        const char* why;
        const char* text; // nullptr: no file
        const char* error;
    };
    // For broken JSON only the file name and colon are fixed, which leaves the parser's own
    // wording free to differ.
    const Case cases[] = {
        {"missing", nullptr, "settings.json: missing"},
        {"not JSON", "{\"storage\": ", "settings.json: "},
        {"not an object", "[1, 2]", "settings.json: should be one JSON object"},
        {"nested past the limit",
         "{\"a\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         "settings.json: nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        WriteMinimalContent(content);
        // A null text removes the file, since the minimal content has already written a usable
        // one.
        if (c.text)
            content.Write("settings.json", c.text);
        else
            content.Remove("settings.json");
        ContentChecker checker(content.Root(), "en-US");
        EXPECT_FALSE(checker.Run());
        EXPECT_TRUE(HasError(checker, c.error)) << (checker.errors.empty() ? "" : checker.errors.front());
    }
}
