// The cloud texts come from other devices and servers: every bad value is left out on its own, said in
// one line, and the good ones beside it still arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playerdata/records/CloudJsonReader.h"

namespace {
// A reader whose content has 12 stages in whatever language is asked about, with each problem line
// kept in `problems`. The callback holds `this`, so a Reader has to stay where it was built: a
// copy would go on writing into the first one's list.
struct Reader {
    std::vector<std::string> problems;
    CloudJsonReader r;
    Reader() {
        r.stageCount = [](CountryType) { return 12; };
        r.problem = [this](const std::string& l) { problems.push_back(l); };
    }
};

// The good neighbour, with stage 2 level 3 as the value to look for after a bad English record has
// been dropped.
const std::string kGoodKorean =
    R"("Korean":{"coin":7,"lastSL":{"stageIdx":2,"levelIdx":3},"hintInfo":[1,0],"isAllClear":false})";

// `english` is pasted in as raw JSON, so a case may hand over an array or null as well as an
// object.
std::string WithEnglish(const std::string& english) {
    return "{" + kGoodKorean + R"(,"English":)" + english + "}";
}
// The arguments go in unquoted: a case chooses the JSON type itself, such as `5.5` or `"5"` with
// its own quotes. Hints default to null, which the good cases show is accepted.
std::string Record(const std::string& coin, const std::string& stage, const std::string& level,
                   const std::string& hints = "null") {
    return R"({"coin":)" + coin + R"(,"lastSL":{"stageIdx":)" + stage + R"(,"levelIdx":)" + level +
           R"(},"hintInfo":)" + hints + R"(,"isAllClear":true})";
}
} // namespace

TEST(CloudJsonReader, ABadLanguageRecordIsLeftOutAndTheOthersStay) {
    // With 12 stages, indexes run from 0 to 11, and stage 12 level 0 is the one position past them
    // that is kept, meaning all cleared. Stage 12 level 1 and stage 13 are both refused. The huge
    // coin 99999999999 fits 64 bits but not 32, while the one after it is ten times the largest
    // unsigned 64-bit value.
    const struct {
        const char* what;
        std::string english;
        bool englishKept;
    } cases[] = {
        {"good", Record("5", "3", "4"), true},
        {"all clear at the end", Record("5", "12", "0"), true},
        {"negative coin", Record("-1", "3", "4"), false},
        {"huge coin", Record("99999999999", "3", "4"), false},
        {"beyond 64 bits", Record("184467440737095516150", "3", "4"), false},
        {"coin as text", Record("\"5\"", "3", "4"), false},
        {"coin as fraction", Record("5.5", "3", "4"), false},
        {"stage beyond the content", Record("5", "13", "0"), false},
        {"past the end with a level", Record("5", "12", "1"), false},
        {"negative level", Record("5", "3", "-2"), false},
        {"huge level", Record("5", "3", "2000000000"), false},
        {"negative hint", Record("5", "3", "4", "[1,-1]"), false},
        {"hint as text", Record("5", "3", "4", "[\"x\"]"), false},
        {"record as array", "[1,2]", false},
        {"missing lastSL", R"({"coin":5,"isAllClear":true})", false},
        {"null", "null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reader t;
        auto dic = t.r.UserInfo(WithEnglish(c.english));
        ASSERT_TRUE(dic);
        ASSERT_TRUE(dic->count(CountryType::Korean));
        EXPECT_EQ(dic->at(CountryType::Korean)->lastSL, (StageLevel{2, 3}));
        EXPECT_EQ(dic->count(CountryType::English) == 1, c.englishKept);
        // One line for each refused record. A null record counts as bad here too, unlike a null
        // collection list.
        EXPECT_EQ(t.problems.size(), c.englishKept ? 0u : 1u);
        if (!c.englishKept) {
            EXPECT_NE(t.problems.front().find("UserInfo.English"), std::string::npos);
        }
    }
}

TEST(CloudJsonReader, TextsOfNoUseGiveNothing) {
    // The 200 brackets are well-formed JSON and fail by their depth or type. In the last text, a
    // depth count that took the 300 closing brackets inside the string for real ones would start
    // far too low when the million opening ones arrive.
    const std::string texts[] = {"", "{", "not json", "[]", "42", "{}", "null", R"({"Klingon":{}})",
                                 R"({"None":{}})", std::string(200, '[') + std::string(200, ']'),
                                 // Brackets inside a string first, then a million levels.
                                 R"({"English":")" + std::string(300, ']') + R"(","Korean":)" +
                                     std::string(1'000'000, '[') + "}"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        Reader r;
        EXPECT_FALSE(r.r.UserInfo(t));
        EXPECT_FALSE(r.r.UserMisc(t));
        EXPECT_FALSE(r.r.Collection(t));
        // Checked once after all three calls, so it asks for at least one line among them, not one
        // from each.
        EXPECT_FALSE(r.problems.empty());
    }
}

TEST(CloudJsonReader, SettingsAreTakenWholeOrNotAtAll) {
    const std::string good =
        R"({"tutoStep":3,"sound":false,"countryType":"Japanese","koreanSpecialTuto":true,"chineseSpecialTuto":false,"visitedSelectLevel":4})";
    Reader t;
    auto m = t.r.UserMisc(good);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->countryType, CountryType::Japanese);
    EXPECT_EQ(m->visitedSelectLevel, 4);
    // Each pair damages a single field of the good text, and that alone must cost the whole
    // settings record. A number is not taken for a bool, and 1e30 is beyond an integer level.
    const struct {
        const char* from;
        const char* to;
    } breaks[] = {{"\"Japanese\"", "\"Klingon\""},
                  {"\"Japanese\"", "7"},
                  {"\"tutoStep\":3", "\"tutoStep\":-3"},
                  {"\"sound\":false", "\"sound\":0"},
                  {"\"visitedSelectLevel\":4", "\"visitedSelectLevel\":1e30"}};
    for (const auto& b : breaks) {
        SCOPED_TRACE(b.to);
        std::string text = good;
        // `from` has to occur in the good text word for word, since `replace` throws when `find`
        // comes back with npos.
        text.replace(text.find(b.from), std::string(b.from).size(), b.to);
        Reader r;
        EXPECT_FALSE(r.r.UserMisc(text));
        EXPECT_EQ(r.problems.size(), 1u);
    }
}

TEST(CloudJsonReader, ABadCollectionListIsLeftOutAndTheOthersStay) {
    Reader t;
    auto c = t.r.Collection(
        R"({"Korean":[{"name":"Fruit","elementList":["A","B"]}],"English":[{"name":3}],"Japanese":null,"Thai":[]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->at(CountryType::Korean).front().elementList, (std::vector<std::string>{"A", "B"}));
    // A null list arrives as an empty one and is no problem, so the two problems below come from
    // English, whose name is a number, and from Thai.
    EXPECT_TRUE(c->at(CountryType::Japanese).empty());
    EXPECT_FALSE(c->count(CountryType::English));
    EXPECT_EQ(t.problems.size(), 2u) << "English and the unknown language";
}
