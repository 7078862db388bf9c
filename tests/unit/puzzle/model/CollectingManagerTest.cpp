/*
 * Checks how catalogue text becomes categories of upper-cased words, and how the manager answers
 * lookups for the chosen language. The first tests hand text straight to the parser; the later
 * ones write files into a temporary folder and let the manager's constructor read them. Lookups
 * depend on the last language passed to ChangeCurrCountryCollectList, so the order of calls
 * matters there.
 */
#include "puzzle/model/CollectingManager.h"

#include <gtest/gtest.h>

#include "TempContent.h"
#include "puzzle/model/ContentError.h"

namespace {

std::vector<std::string> Names(const std::vector<CatalogueCategory>& list) {
    std::vector<std::string> names;
    for (const CatalogueCategory& c : list)
        names.push_back(c.categoryName);
    return names;
}

} // namespace

TEST(CollectingSource, ParsesCategoriesAndUpperCasesWords) {
    for (const char* eol : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(eol));
        const std::string e = eol;
        // The last word has no line end after it, and the spaces around "Sea life" must survive in
        // the category name.
        const std::string text =
            "*Fruit" + e + "apple" + e + "PeAr" + e + "*Empty" + e + "* Sea life " + e + "eel";
        const std::vector<CatalogueCategory> list =
            CollectingManager::InitCollectingSource(text, "catalogue", "en-US");
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(Names(list), (std::vector<std::string>{"Fruit", "Empty", " Sea life "}));
        EXPECT_EQ(list[0].words, (std::vector<std::string>{"APPLE", "PEAR"}));
        EXPECT_TRUE(list[1].words.empty());
        EXPECT_EQ(list[2].words, (std::vector<std::string>{"EEL"}));
    }
}

TEST(CollectingSource, TextEndingWithACategoryGivesAnEmptyCategory) {
    // A final line end must not count as one more, empty line, since a blank line between words is
    // an error.
    for (const char* text : {"*A\nx\n*Last", "*A\nx\n*Last\n"}) {
        const std::vector<CatalogueCategory> list =
            CollectingManager::InitCollectingSource(text, "catalogue", "en-US");
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1].categoryName, "Last");
        EXPECT_TRUE(list[1].words.empty());
    }
}

TEST(CollectingSource, InvalidCataloguesAreErrorsNotLostWords) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"apple\n*Fruit\npear", "English.txt line 1: "},
        {"*Fruit\napple\n\npear", "English.txt line 3: "},
        {"*Fruit\r\n\r\npear", "English.txt line 2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CollectingManager::InitCollectingSource(c.text, "English.txt", "en-US");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // Searching backwards from position 0 can match only there, so this tests the prefix
            // and leaves the rest of the message free.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

TEST(CollectingManager, AnswersForTheCurrentLanguage) {
    TempContent content;
    content.Write("collection/English.txt", "*Fruit\napple\npear\n*Trees\npear\noak\n");
    content.Write("collection/Korean.txt", "*\xEA\xB3\xBC\xEC\x9D\xBC\n\xEC\x82\xAC\xEA\xB3\xBC\n");
    std::vector<std::string> logs;
    CollectingManager manager(content.Root(), "en-US",
                              [&](std::string_view line) { logs.emplace_back(line); });
    EXPECT_EQ(logs.size(), 3u);                      // three languages have no catalogue file
    EXPECT_FALSE(manager.IsCollectingWord("APPLE")); // no language chosen yet

    manager.ChangeCurrCountryCollectList(CountryType::English);
    EXPECT_TRUE(manager.IsCollectingWord("APPLE"));
    // The argument is compared as given, so callers must pass the upper-case form.
    EXPECT_FALSE(manager.IsCollectingWord("apple"));
    EXPECT_FALSE(manager.IsCollectingWord("PLUM"));
    EXPECT_EQ(manager.FindCategory("PEAR"), "Fruit"); // listed twice: the first category wins
    EXPECT_EQ(manager.FindCategory("OAK"), "Trees");
    EXPECT_EQ(manager.FindCategory("PLUM"), "");
    // Indexes start at 0 in file order, and PEAR stays in this list although FindCategory names
    // Fruit.
    EXPECT_EQ(manager.GetAllWordByIdx(1), (std::vector<std::string>{"PEAR", "OAK"}));

    // Drops the messages from loading, so that only the two for bad indexes are compared.
    logs.clear();
    EXPECT_TRUE(manager.GetAllWordByIdx(2).empty());
    EXPECT_TRUE(manager.GetAllWordByIdx(-1).empty());
    EXPECT_EQ(logs, (std::vector<std::string>{"Not have category2", "Not have category-1"}));

    manager.ChangeCurrCountryCollectList(CountryType::Korean);
    EXPECT_FALSE(manager.IsCollectingWord("APPLE"));
    EXPECT_TRUE(manager.IsCollectingWord("\xEC\x82\xAC\xEA\xB3\xBC"));
    // Japanese has no file here, so the switch must empty the list and not keep the Korean one.
    manager.ChangeCurrCountryCollectList(CountryType::Japanese);
    EXPECT_TRUE(manager.currCollectList.empty());
    manager.ChangeCurrCountryCollectList(CountryType::None);
    EXPECT_TRUE(manager.currCollectList.empty());
}

TEST(CollectingManager, MalformedCatalogueFileIsAnError) {
    TempContent content;
    content.Write("collection/Japanese.txt", "word first\n*Cat\n");
    // A missing file is only logged, but a word before the first category makes the constructor
    // throw.
    EXPECT_THROW(CollectingManager manager(content.Root(), "en-US"), ContentError);
}
