/*
 * Checks how JsonFileStore reports damaged text. One test encodes kDoc, spoils the text in
 * different ways and compares the reason Decode gives; the other stores the same document twice in
 * a MemoryFileSystem, spoils both the file and its backup, and checks that Verify reports them
 * without changing the folder, whereas Read moves the file aside. Edited is used for changes that
 * keep the length and the JSON syntax intact, so only the check value can reveal them.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MemoryFileSystem.h"
#include "platform/storage/JsonFileStore.h"

namespace {
const nlohmann::ordered_json kDoc = {{"coin", 345}, {"name", "Ünïcode"}};

// The text must contain from: otherwise find returns npos and replace throws std::out_of_range.
// Only the first occurrence changes.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}
} // namespace

TEST(JsonFileStoreTest, DecodeSaysWhyATextGivesNoDocument) {
    const std::string good = JsonFileStore::Encode(kDoc);
    struct Case {
        std::string text;
        std::string why; // empty: the text verifies
    };
    // Byte positions in the syntax errors count from 1, so an extra x behind the whole text is
    // reported at good.size() + 1.
    const Case cases[] = {
        {good, ""},
        {good.substr(0, good.size() - 1), ""}, // only the final newline lost
        {"", "cut short after 0 bytes"},
        {good.substr(0, 1), "cut short after 1 bytes"},
        {good.substr(0, 20), "cut short after 20 bytes"},
        {good.substr(0, good.size() - 3), "cut short after " + std::to_string(good.size() - 3) + " bytes"},
        {Edited(good, "345", "999"), "check value mismatch"},
        {Edited(good, "\"coin\"", "\"Coin\""), "check value mismatch"},
        {R"({"coin":345})", "no check value"},
        {R"({"coin":345,"#sha256":7})", "no check value"},
        {R"([1,2])", "not a JSON object"},
        {"# not a save\n", "not JSON (syntax error at byte 1)"},
        {std::string(64, '\0'), "not JSON (syntax error at byte 1)"}, // zeroed by a power loss
        {good + "x", "not JSON (syntax error at byte " + std::to_string(good.size() + 1) + ")"},
        {R"({"coin":1e999})", "not JSON (a number out of range)"},
        // A peer's file nested a million levels deep, behind a string of brackets that a counter of
        // brackets would take for closings.
        {R"({"a":")" + std::string(2000, ']') + R"(","b":)" + std::string(1'000'000, '[') + "}",
         "nested deeper than 16 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The marker shows that a successful Decode leaves why alone; an empty start value could
        // not tell that from clearing it.
        std::string why = "untouched";
        auto doc = JsonFileStore::Decode(c.text, &why);
        if (c.why.empty()) {
            ASSERT_TRUE(doc) << why;
            EXPECT_EQ(*doc, kDoc);
            EXPECT_EQ(why, "untouched");
        } else {
            EXPECT_FALSE(doc);
            EXPECT_EQ(why, c.why);
        }
    }
}

TEST(JsonFileStoreTest, VerifyNamesTheDamagedCopiesAndMovesNothing) {
    LogCapture log;
    MemoryFileSystem fs;
    fs.MakeDirs("/d");
    JsonFileStore store(fs, "/d");
    ASSERT_TRUE(store.Write("f.txt", kDoc));
    ASSERT_TRUE(store.Write("f.txt", kDoc)); // now with a backup
    EXPECT_TRUE(store.Verify("f.txt").empty());
    EXPECT_TRUE(store.Verify("absent.txt").empty());

    const std::string good = fs.Text("/d/f.txt");
    fs.Put("/d/f.txt", good.substr(0, 10));
    fs.Put("/d/f.txt.bak", Edited(good, "345", "346"));
    // Recording starts after the damage is planted, so the log checked below can hold only what
    // Verify does.
    fs.StartRecording();
    const auto problems = store.Verify("f.txt");
    ASSERT_EQ(problems.size(), 2u);
    // The file itself is reported before its backup.
    EXPECT_EQ(problems[0].file, "f.txt");
    EXPECT_EQ(problems[0].why, "cut short after 10 bytes");
    EXPECT_EQ(problems[1].file, "f.txt.bak");
    EXPECT_EQ(problems[1].why, "check value mismatch");
    EXPECT_TRUE(fs.Log().empty());
    EXPECT_EQ(fs.Paths(), (std::vector<std::string>{"/d/f.txt", "/d/f.txt.bak"}));

    // Read repairs where Verify only looks; its log line says why it set the file aside.
    EXPECT_FALSE(store.Read("f.txt"));
    EXPECT_TRUE(log.Contains("/d/f.txt (cut short after 10 bytes) moved aside"));
}
