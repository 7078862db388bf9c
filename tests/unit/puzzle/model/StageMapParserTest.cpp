/*
 * Checks how stage text becomes levels: the text is cut into lines, and each line gives a level
 * number, an answer count, that many answers and a square grid whose cells are split by slashes.
 * Good lines are compared field by field; bad ones must raise a ContentError that knows its file
 * and line. A run of randomly damaged lines then checks that the parser either returns consistent
 * levels or raises that error. CountLines is tested against both Parse and SplitLines, since level
 * counts may be taken before parsing.
 */
#include "puzzle/model/StageMapParser.h"

#include <gtest/gtest.h>

#include "puzzle/model/ContentError.h"

namespace {

// The size check does not stop the test, so the empty fallback is needed: calling front() on an
// empty vector is undefined.
LevelInfo ParseOne(const std::string& line) {
    const std::vector<LevelInfo> levels = StageMapParser::Parse(line, "stage_00.txt", "en-US");
    EXPECT_EQ(levels.size(), 1u);
    return levels.empty() ? LevelInfo{} : levels.front();
}

} // namespace

TEST(StageMapParser, ReadsTheExampleLine) {
    const LevelInfo level = ParseOne("7 2 CAT DOG C/A/T D/O/G X/0/Z");
    EXPECT_EQ(level.levelNum, 7);
    EXPECT_EQ(level.ansCnt, 2);
    EXPECT_EQ(level.answers, (std::vector<std::string>{"CAT", "DOG"}));
    const LevelGrid expected = {{"C", "A", "T"}, {"D", "O", "G"}, {"X", "0", "Z"}};
    EXPECT_EQ(level.problem, expected);
    // An empty cell stays in the grid as the text "0".
    EXPECT_EQ(level.problem[2][1], "0");
}

TEST(StageMapParser, UpperCasesAnswersAndCells) {
    const LevelInfo level = ParseOne("1 1 ab a/b b/a");
    EXPECT_EQ(level.answers, (std::vector<std::string>{"AB"}));
    const LevelGrid expected = {{"A", "B"}, {"B", "A"}};
    EXPECT_EQ(level.problem, expected);
}

TEST(StageMapParser, IgnoresTokensAfterTheLastRow) {
    const LevelInfo level = ParseOne("3 1 AB A/B 0/0 trailing words");
    // The first row, A/B, has two cells and so fixes the grid at two rows; the words after those
    // are not read as rows.
    EXPECT_EQ(level.problem.size(), 2u);
}

TEST(StageMapParser, WrongAnswerCountsRaiseTheFixedMessages) {
    struct Case {
        const char* line;
        const char* message;
    };
    // In these cases the first number in the message is 1 when the declared count is too high and
    // 2 when it is too low. The second is the level number, as 42 shows.
    const Case cases[] = {
        {"1 3 CAT DOG C/A/T D/O/G X/Y/Z", "AnsCnt is Wrong!1, 1"},
        {"1 1 CAT DOG C/A/T D/O/G X/Y/Z", "AnsCnt is Wrong!2, 1"},
        {"42 2 CAT C/A/T D/O/G X/Y/Z", "AnsCnt is Wrong!1, 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A good line goes first, so the expected line number 2 proves that lines are counted and
        // not just reported as 1.
        const std::string text = std::string("1 1 AB A/B 0/0\n") + c.line + "\n";
        try {
            StageMapParser::Parse(text, "stage_03.txt", "en-US");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.FileName(), "stage_03.txt");
            EXPECT_EQ(e.LineNumber(), 2);
            // Tools that match the fixed text use what(), which holds no place; Describe() puts
            // the file and line in front.
            EXPECT_EQ(e.Describe(), std::string("stage_03.txt line 2: ") + c.message);
        }
    }
}

TEST(StageMapParser, OtherMalformedLinesNameFileAndLine) {
    struct Case {
        const char* text;
        int32_t line;
        const char* detail;
    };
    // Separators are not merged: a double space gives an empty token, and a blank line between
    // levels is an error on its own line. The first row sets the size, so A/B/C asks for three
    // rows. 99999999999 does not fit in 32 bits and is refused, not cut down.
    const Case cases[] = {
        {"x 1 AB A/B 0/0", 1, "level number \"x\" is not a number"},
        {"1 one AB A/B 0/0", 1, "answer count \"one\" is not a number"},
        {"1  1 AB A/B 0/0", 1, "answer count \"\" is not a number"},
        {"1 1 AB A/B 0/0\n\n2 1 AB A/B 0/0", 2, "level number \"\" is not a number"},
        {"1", 1, "answer count is missing"},
        {"1 2 AB BA", 1, "ends before its grid"},
        {"1 1 AB A/B", 1, "grid has 1 rows, expected 2"},
        {"1 1 AB A/B 0/0/0", 1, "grid row 1 has 3 cells, expected 2"},
        {"1 1 AB A/B/C 0/0/0", 1, "grid has 2 rows, expected 3"},
        {"1 -1 A/B 0/0", 1, "answer count is negative"},
        {"99999999999 1 AB A/B 0/0", 1, "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            StageMapParser::Parse(c.text, "stage_07.txt", "en-US");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("stage_07.txt line " + std::to_string(c.line) + ": "), std::string::npos)
                << what;
            EXPECT_NE(what.find(c.detail), std::string::npos) << what;
            EXPECT_EQ(e.LineNumber(), c.line);
            // Here what() already names the place, so Describe() must not add it a second time.
            EXPECT_EQ(e.Describe(), what);
        }
    }
}

TEST(StageMapParser, AcceptsEveryLineEnding) {
    const char* lines[] = {"1 1 AB A/B 0/0", "2 1 CD C/D 0/0", "3 1 EF E/F 0/0"};
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string a = lines[0], b = lines[1], c = lines[2];
    // CR followed by LF is one break, or the CRLF texts would show empty lines between levels. A
    // break after the last line adds no level, and the BOM must not end up in the first level
    // number.
    const Case cases[] = {
        {"LF", a + "\n" + b + "\n" + c},
        {"CR", a + "\r" + b + "\r" + c},
        {"CRLF", a + "\r\n" + b + "\r\n" + c},
        {"LF trailing", a + "\n" + b + "\n" + c + "\n"},
        {"CR trailing", a + "\r" + b + "\r" + c + "\r"},
        {"CRLF trailing", a + "\r\n" + b + "\r\n" + c + "\r\n"},
        {"mixed", a + "\r\n" + b + "\r" + c + "\n"},
        {"BOM", "\xEF\xBB\xBF" + a + "\n" + b + "\n" + c + "\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<LevelInfo> levels = StageMapParser::Parse(k.text, "stage_00.txt", "en-US");
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_EQ(StageMapParser::CountLines(k.text), 3u);
        EXPECT_EQ(levels[0].answers.front(), "AB");
        EXPECT_EQ(levels[2].levelNum, 3);
        EXPECT_EQ(levels[2].problem[0][1], "F"); // no stray carriage return in the last cell
        EXPECT_EQ(levels[1].problem[1][1], "0");
    }
}

TEST(StageMapParser, LevelIndexIsTheLinePosition) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += std::to_string(500 - 7 * i) + " 1 AB A/B 0/0\n";
    const std::vector<LevelInfo> levels = StageMapParser::Parse(text, "stage_00.txt", "en-US");
    ASSERT_EQ(levels.size(), 40u);
    // The level numbers fall from 500 to 227, so sorting by number would reverse the list.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(levels[i].levelNum, 500 - 7 * i);
}

TEST(StageMapParser, EmptyTextHasNoLevels) {
    EXPECT_TRUE(StageMapParser::Parse("", "stage_00.txt", "en-US").empty());
    // A lone break is one empty line, which fails for lack of a level number, while empty text has
    // no line at all.
    EXPECT_THROW(StageMapParser::Parse("\n", "stage_00.txt", "en-US"), ContentError); // one empty line
}

TEST(StageMapParser, DamagedLinesGiveContentErrorsNeverACrash) {
    const std::string seeds[] = {"7 2 CAT DOG C/A/T D/O/G X/0/Z", "1 1 ab a/b b/a",
                                 "3 2 \xEA\xB0\x80\xEB\x82\x98 AB \xEA\xB0\x80/\xEB\x82\x98 A/B"};
    const char alphabet[] = {' ', '/', '0', '9', 'A', '\n', '\r', '-', '\xEA', '\xFF'};
    // A fixed start value makes each run damage the same lines, so a failure can be repeated. It
    // must not be zero, because xorshift would then return zero forever.
    uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    int parsed = 0, rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = seeds[round % 3];
        // Each text gets one to four edits, so some lines survive and others break.
        for (int edits = 1 + next() % 4; edits > 0; --edits) {
            // The position may equal the length, which is valid for an insert at the end but not
            // for erasing or overwriting; those two check it first.
            const std::size_t at = next() % (text.size() + 1);
            switch (next() % 3) {
            case 0:
                text.insert(text.begin() + at, alphabet[next() % sizeof alphabet]);
                break;
            case 1:
                if (at < text.size()) text.erase(at, 1);
                break;
            default:
                if (at < text.size()) text[at] = alphabet[next() % sizeof alphabet];
            }
        }
        try {
            for (const LevelInfo& level : StageMapParser::Parse(text, "stage_00.txt", "en-US")) {
                // A damaged line that still parses must keep the rules other code relies on: the
                // stored count equals the number of answers, and the grid is square.
                EXPECT_EQ(static_cast<std::size_t>(level.ansCnt), level.answers.size());
                for (const auto& row : level.problem)
                    EXPECT_EQ(row.size(), level.problem.size());
            }
            ++parsed;
        } catch (const ContentError&) {
            // Only ContentError is caught, so any other exception from the parser fails the test.
            ++rejected;
        }
    }
    // Both outcomes must occur, or the loop would have tested just one side.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(rejected, 0);
}

// The level count known without parsing is the count of lines the parse reads, at every edge.
TEST(StageMapParser, CountLinesIsTheCountOfSplitLines) {
    // The texts mix empty lines, missing last breaks, a BOM with and without content, and the
    // first two bytes of a BOM alone.
    const std::string texts[] = {"",
                                 "\n",
                                 "\n\n",
                                 "a",
                                 "a\n",
                                 "a\nb",
                                 "a\n\nb\n",
                                 "\xEF\xBB\xBF",
                                 "\xEF\xBB\xBF\n",
                                 "\xEF\xBB\xBF"
                                 "a",
                                 "\r",
                                 "a\r\n",
                                 "a\rb\n\r\n",
                                 "\xEF\xBB"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        // Comparing with SplitLines, not with written numbers, ties the two together if the line
        // rules change.
        EXPECT_EQ(StageMapParser::CountLines(text), StageMapParser::SplitLines(text).size());
    }
}
