/*
 * Pins the JSON text of the player records to exact strings and reads such text back into records.
 * The writer's side fixes field order, key order and how absent values look, while the reader's
 * side accepts more layouts but refuses a text with a wrong or missing field. Round trips tie the
 * two together for the settings and the collection.
 */
#include <gtest/gtest.h>

#include "playerdata/records/RecordJson.h"

TEST(RecordJsonTest, UserInfoTextIsCompactInDeclarationOrderWithNullForAbsentHints) {
    UserInfoDic dic;
    // Korean goes in first but English comes out first: the text follows the order of the keys,
    // not of insertion.
    dic[CountryType::Korean] = std::make_shared<UserInfo>(UserInfo{5, {1, 2}, std::nullopt, true});
    dic[CountryType::English] =
        std::make_shared<UserInfo>(UserInfo{200, {0, 3}, std::vector<int32_t>{1, 0}, false});
    EXPECT_EQ(
        RecordJson::UserInfoDicToJson(dic),
        R"({"English":{"coin":200,"lastSL":{"stageIdx":0,"levelIdx":3},"hintInfo":[1,0],"isAllClear":false},)"
        R"("Korean":{"coin":5,"lastSL":{"stageIdx":1,"levelIdx":2},"hintInfo":null,"isAllClear":true}})");
}

TEST(RecordJsonTest, UserInfoReaderTakesAnyOrderAndNullHintsAndGivesSeparateRecords) {
    auto dic = RecordJson::UserInfoDicFromJson(
        R"({"Japanese": {"isAllClear": false, "hintInfo": null, "lastSL": {"levelIdx": 4, "stageIdx": 2}, "coin": 9},)"
        R"( "English": {"coin":1,"lastSL":{"stageIdx":0,"levelIdx":0},"hintInfo":[2],"isAllClear":true}})");
    ASSERT_TRUE(dic);
    // A null hint list reads back as an empty list, not as an absent one, so this field does not
    // survive a round trip unchanged.
    EXPECT_EQ(*dic->at(CountryType::Japanese), (UserInfo{9, {2, 4}, std::vector<int32_t>{}, false}));
    EXPECT_EQ(*dic->at(CountryType::English), (UserInfo{1, {0, 0}, std::vector<int32_t>{2}, true}));
    // Compares the pointers, not the records: two languages sharing one object would change
    // together.
    EXPECT_NE(dic->at(CountryType::Japanese), dic->at(CountryType::English));
}

TEST(RecordJsonTest, MalformedTextsAreRejected) {
    // One bad part refuses the whole text: a language that is not known, a coin given as a string,
    // a missing levelIdx or a hint that is not a number.
    for (
        const char* bad :
        {"", "[]", R"({"Klingon":{}})", R"({"English":{"coin":"1"}})",
         R"({"English":{"coin":1,"lastSL":{"stageIdx":0},"hintInfo":[],"isAllClear":false}})",
         R"({"English":{"coin":1,"lastSL":{"stageIdx":0,"levelIdx":0},"hintInfo":["x"],"isAllClear":false}})"})
        EXPECT_FALSE(RecordJson::UserInfoDicFromJson(bad)) << bad;
    EXPECT_FALSE(RecordJson::UserMiscInfoFromJson(R"({"tutoStep":1})"));
    EXPECT_FALSE(RecordJson::CollectionFromJson(R"({"English":[{"name":1,"elementList":[]}]})"));
}

TEST(RecordJsonTest, UserMiscInfoRoundTripsWithTheLanguageByName) {
    UserMiscInfo m;
    EXPECT_EQ(RecordJson::UserMiscInfoToJson(m),
              R"({"tutoStep":0,"sound":true,"countryType":"None","koreanSpecialTuto":false,)"
              R"("chineseSpecialTuto":false,"visitedSelectLevel":0})");
    // The two tutorial flags differ, so swapping them on the way out or in would show.
    m = UserMiscInfo{3, false, CountryType::TraditionalChniese, true, false, 12};
    EXPECT_EQ(RecordJson::UserMiscInfoFromJson(RecordJson::UserMiscInfoToJson(m)), m);
}

TEST(RecordJsonTest, CollectionTextKeepsOrderAndEmptyListsAreEmptyArrays) {
    CollectionDic dic;
    dic[CountryType::English] = {{"Animals", {"CAT", "DOG"}}, {"Fruits", {}}};
    // A language without categories still gets its key, with an empty array.
    dic[CountryType::SimpleChniese] = {};
    std::string text = RecordJson::CollectionToJson(dic);
    EXPECT_EQ(
        text,
        R"({"English":[{"name":"Animals","elementList":["CAT","DOG"]},{"name":"Fruits","elementList":[]}],)"
        R"("SimpleChniese":[]})");
    EXPECT_EQ(RecordJson::CollectionFromJson(text), dic);
}
