/*
 * Looks up texts and terms through a Localization built from two small tables and follows the
 * fallback chain: the current language, then English, then the key itself. Each test collects the
 * log lines in a vector, because a lookup that falls back must be reported once per language and
 * key and not at each call.
 */
#include "platform/text/Localization.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = std::string(BV_SOURCE_DIR) + "/tests/unit/platform/text/fixtures/";

// The sink holds a reference to log, so the caller's vector must outlive the Localization. Each
// line is copied into a string, since a string_view does not own its text.
Localization MakeSmall(std::vector<std::string>& log) {
    return Localization(LocalizationTable::LoadFile(kFixtures + "small.tsv"),
                        LocalizationTable::Parse("key\ten\tko\nsync\tSync?\t동기화할까요?\n", "terms.tsv"),
                        [&log](std::string_view line) { log.emplace_back(line); });
}

TEST(LocalizationTest, SwitchesLanguageByCode) {
    std::vector<std::string> log;
    Localization loc = MakeSmall(log);
    EXPECT_EQ(loc.GetLanguage(), "en");
    EXPECT_EQ(loc.Get("hello"), "Hello");
    loc.SetLanguage("fr");
    EXPECT_EQ(loc.Get("hello"), "Bonjour");
    EXPECT_EQ(loc.Get("level"), "Niveau XX");
    loc.SetLanguage("ko");
    EXPECT_EQ(loc.Get("hello"), "안녕하세요");
    EXPECT_EQ(loc.GetTerm("sync"), "동기화할까요?");
    loc.SetLanguage("en");
    EXPECT_EQ(loc.Get("hello"), "Hello");
    EXPECT_TRUE(log.empty());
}

TEST(LocalizationTest, MissingTextFallsBackToEnglishAndLogsOncePerLanguage) {
    std::vector<std::string> log;
    Localization loc = MakeSmall(log);
    loc.SetLanguage("fr");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loc.Get("onlyEnglish"), "Only English");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"fr\""), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("\"onlyEnglish\""), std::string::npos) << log[0];

    // A language without a column of its own (German here) falls back the same way.
    loc.SetLanguage("de");
    EXPECT_EQ(loc.Get("hello"), "Hello");
    EXPECT_EQ(loc.Get("hello"), "Hello");
    // Korean has "sync" but not "onlyEnglish", so this part adds one log line and not two.
    loc.SetLanguage("ko");
    EXPECT_EQ(loc.Get("onlyEnglish"), "Only English");
    EXPECT_EQ(loc.GetTerm("sync"), "동기화할까요?");
    loc.SetLanguage("fr");
    EXPECT_EQ(loc.GetTerm("sync"), "Sync?");
    EXPECT_EQ(log.size(), 4u) << "one line each for fr/onlyEnglish, de/hello, ko/onlyEnglish, fr/sync";
}

TEST(LocalizationTest, UnknownKeyShowsTheKeyAndLogsOnce) {
    std::vector<std::string> log;
    Localization loc = MakeSmall(log);
    // Kept as a reference on purpose: the second lookup must return the very same string object,
    // so callers can hold on to it.
    const std::string& first = loc.Get("noSuchKey");
    EXPECT_EQ(first, "noSuchKey");
    EXPECT_EQ(&loc.Get("noSuchKey"), &first) << "the same stable text every time";
    EXPECT_EQ(loc.GetTerm("noSuchTerm"), "noSuchTerm");
    EXPECT_EQ(log.size(), 2u);
}

TEST(LocalizationTest, UnknownLanguageCodeUsesEnglish) {
    std::vector<std::string> log;
    Localization loc = MakeSmall(log);
    // French is set first, so ending on English shows that the unknown code resets the language
    // and does not just leave it alone.
    loc.SetLanguage("fr");
    loc.SetLanguage("ar");
    EXPECT_EQ(loc.GetLanguage(), "en");
    EXPECT_EQ(loc.Get("hello"), "Hello");
    // The line comes from SetLanguage, as "hello" is found in English. A known code without a
    // column, like "de" above, is logged at the lookup instead.
    EXPECT_EQ(log.size(), 1u);
}

// Both lookups below would log a line, so they show that a missing sink is skipped and not called.
TEST(LocalizationTest, WorksWithoutALogSink) {
    Localization loc(LocalizationTable::LoadFile(kFixtures + "small.tsv"),
                     LocalizationTable::Parse("key\ten\n", "terms.tsv"));
    loc.SetLanguage("ko");
    EXPECT_EQ(loc.Get("onlyEnglish"), "Only English");
    EXPECT_EQ(loc.Get("gone"), "gone");
}

} // namespace
