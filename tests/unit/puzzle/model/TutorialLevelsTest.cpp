#include "puzzle/model/TutorialLevels.h"

#include <gtest/gtest.h>

#include "TempContent.h"
#include "puzzle/model/ContentError.h"

namespace {

// English lists tuto3 first to test that names decide the order, and Japanese puts a tutorial in
// stage 1 to test that both numbers are kept.
const char* kGood = R"({
  "Korean": {"tuto1": [0, 0], "tuto2": [0, 11], "tuto3": [0, 15]},
  "English": {"tuto3": [0, 26], "tuto1": [0, 0], "tuto2": [0, 20]},
  "Japanese": {"tuto1": [0, 0], "tuto2": [0, 15], "tuto3": [1, 2]}
})";

} // namespace

TEST(TutorialLevels, ReadsEachLanguagesPositions) {
    const TutorialLevels levels = TutorialLevels::Parse(kGood, "tutorials.json");
    ASSERT_EQ(levels.byLanguage.size(), 3u);
    EXPECT_EQ(levels.byLanguage.at(CountryType::English),
              (TutorialLevels::Positions{StageLevel{0, 0}, StageLevel{0, 20}, StageLevel{0, 26}}))
        << "the names, not their order in the file, say which tutorial is which";
    EXPECT_EQ(levels.byLanguage.at(CountryType::Japanese)[2], (StageLevel{1, 2}));
    // The result is a zero-based index, so Korean tuto3 gives 2. {0, 20} is a tutorial level in
    // English only, and for Korean it gives -1.
    EXPECT_EQ(levels.TutorialAt(CountryType::Korean, {0, 15}), 2);
    EXPECT_EQ(levels.TutorialAt(CountryType::Korean, {0, 20}), -1);
    EXPECT_EQ(levels.TutorialAt(CountryType::English, {0, 20}), 1);
    EXPECT_EQ(levels.TutorialAt(CountryType::SimpleChniese, {0, 0}), -1) << "a language the file leaves out";
    // An empty object is valid and means that no language has tutorials.
    EXPECT_TRUE(TutorialLevels::Parse("{}", "tutorials.json").byLanguage.empty());
}

TEST(TutorialLevels, MalformedFilesNameTheLineOrField) {
    struct Case {
        const char* text;
        const char* message;
        int32_t line; // 0 when the fault is a field
    };
    const Case cases[] = {
        {"", "tutorials.json line 1: not JSON", 1},
        {"{\n  \"English\": {\"tuto1\": [0, 0],,\n}", "tutorials.json line 2: not JSON", 2},
        {"{\n\n\n  \"English\": {\n}", "tutorials.json line 5: not JSON", 5},
        {"[1, 2]", "tutorials.json line 1: should be one object of languages", 1},
        {"[[[[[[[[[[]]]]]]]]]]", "tutorials.json line 1: not JSON (nested deeper than 8 levels)", 1},
        {R"({"Klingon": {"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [0, 2]}})",
         "tutorials.json Klingon: is not one of the five content languages", 0},
        {R"({"None": {"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [0, 2]}})",
         "tutorials.json None: is not one of the five content languages", 0},
        {R"({"English": [[0, 0], [0, 1], [0, 2]]})", "tutorials.json English: should be an object", 0},
        {R"({"English": {"tuto1": [0, 0], "tuto3": [0, 2]}})", "tutorials.json English.tuto2: is missing", 0},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [0, 2], "tuto4": [0, 3]}})",
         "tutorials.json English.tuto4: is not a tutorial name", 0},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, -1], "tuto3": [0, 2]}})",
         "tutorials.json English.tuto2: should be [stage, level]", 0},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 1.5], "tuto3": [0, 2]}})",
         "tutorials.json English.tuto2: should be [stage, level]", 0},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": 2}})",
         "tutorials.json English.tuto3: should be [stage, level]", 0},
        {R"({"English": {"tuto1": [0], "tuto2": [0, 1], "tuto3": [0, 2]}})",
         "tutorials.json English.tuto1: should be [stage, level]", 0},
        {R"({"English": {"tuto1": ["0", "0"], "tuto2": [0, 1], "tuto3": [0, 2]}})",
         "tutorials.json English.tuto1: should be [stage, level]", 0},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 1], "tuto3": [0, 4294967296]}})",
         "tutorials.json English.tuto3: should be [stage, level]", 0},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 7], "tuto3": [0, 7]}})",
         "tutorials.json English.tuto3: is the same level as tuto2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TutorialLevels::Parse(c.text, "tutorials.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // Searching backwards from position 0 can match only at the start, so the table may
            // give just the beginning of a message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            EXPECT_EQ(e.FileName(), "tutorials.json");
            EXPECT_EQ(e.LineNumber(), c.line);
            // The message already contains the file and place, so both texts must be equal.
            EXPECT_EQ(e.Describe(), e.what()) << "the place is said once";
        }
    }
}

TEST(TutorialLevels, LoadsAFileAndRefusesAMissingOne) {
    TempContent content;
    EXPECT_THROW(TutorialLevels::Load(content.Root()), ContentError) << "no file yet";
    content.Write("stages/tutorials.json", kGood);
    EXPECT_EQ(TutorialLevels::Load(content.Root()).byLanguage.size(), 3u);
    // Overwriting the file and loading again shows that Load reads the current content each time.
    content.Write("stages/tutorials.json", "{\"English\": 3}");
    try {
        TutorialLevels::Load(content.Root());
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The error names the path relative to the content root, not the temporary folder, so the
        // text is the same on every machine.
        EXPECT_EQ(e.Describe(),
                  "stages/tutorials.json English: should be an object of tuto1, tuto2 and tuto3");
    }
}
