/*
 * Checks how a starting store turns legacy binary records into current files, using fixture bytes
 * and an in-memory file system. Most cases follow one path: put files under /data, start a store,
 * compare its records with expected.json or with defaults, then start a second store on the same
 * file system and require a normal load. The file system, log and test game belong to the fixture,
 * so what one store writes is what the next one reads. References taken from a store end with it,
 * so records are copied out before the store is reset.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StoreTestSupport.h"
#include "playerdata/records/LegacyRecordReader.h"
#include "playerdata/records/RecordLayouts.h"

namespace {
nlohmann::json Expected(const std::string& set) {
    return nlohmann::json::parse(ReadFixtureFile(set + "/expected.json"));
}

// Builds the record the migration should produce from one JSON value. Each key must be present,
// because indexing a const JSON object by a missing key is undefined; hintInfo may be null but not
// absent.
UserInfo FromExpected(const nlohmann::json& v) {
    UserInfo u;
    u.coin = v["coin"];
    u.lastSL = StageLevel{v["lastSL"]["stageIdx"], v["lastSL"]["levelIdx"]};
    // The migration gives a missing hint array an empty one.
    u.hintInfo = v["hintInfo"].is_null() ? std::vector<int32_t>{} : v["hintInfo"].get<std::vector<int32_t>>();
    u.isAllClear = v["isAllClear"];
    return u;
}

class MigrationTest : public ::testing::Test {
protected:
    // Adds the three legacy files beside whatever is already in /data, so a test can mix them with
    // current files left by an earlier start.
    void PutLegacy(const std::string& set) {
        for (const char* f : {"userInfo.bin", "collecting.bin", "adInfo.bin"})
            fs.Put(std::string("/data/") + f, ReadFixtureFile(set + "/" + f));
    }
    // The records as a fresh store reads them from the current files.
    UserInfoDic OnDisk() {
        SaveFacility save(fs, "/data");
        RegisterRecordLayouts(save);
        UserInfoDic dic;
        for (CountryType ct : kContentLanguages) {
            auto u = save.Load<UserInfo>(std::string("userInfo.txt?tag=") + CountryTypeName(ct));
            EXPECT_TRUE(u) << CountryTypeName(ct);
            // Each language gets a freshly allocated record, so two languages never share an
            // object here even if they did in the store.
            if (u) dic[ct] = std::make_shared<UserInfo>(*u);
        }
        return dic;
    }
    // Takes the state the first store ended with and requires a new store to load the same from
    // disk. The arguments are references, so they must be copies that outlive the first store.
    void ExpectSecondStartLoadsNormally(const UserInfoDic& records, const CollectionDic& coll,
                                        const AdVideoInfo& ad) {
        // The log still holds the first start's lines, and its MIGRATE line would fail the checks
        // below.
        log.Clear();
        auto again = StartStore(fs, game);
        EXPECT_TRUE(log.Contains("LOAD CACHES~~"));
        EXPECT_FALSE(log.Contains("MIGRATE"));
        EXPECT_FALSE(log.Contains("OMG!!!"));
        for (CountryType ct : kContentLanguages) {
            // Dereferenced on both sides because the two stores hold different objects; comparing
            // the pointers would compare addresses.
            EXPECT_EQ(*again->GetUserInfoDic().at(ct), *records.at(ct)) << CountryTypeName(ct);
            EXPECT_EQ(again->GetCollectingDic().at(ct), coll.at(ct)) << CountryTypeName(ct);
        }
        EXPECT_EQ(again->GetAdVideoInfo(), ad);
    }
    LogCapture log;
    MemoryFileSystem fs;
    TestGame game;
};
} // namespace

// Covers both ends for the user records: the values in memory and, through OnDisk, the values
// saved. The collection and ad records are compared in memory here and from disk by the second
// start.
TEST_F(MigrationTest, FullSetCarriesEveryRecordOverExactly) {
    PutLegacy("full");
    auto ex = Expected("full");
    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("[QZ] MIGRATE~~"));
    const auto& records = store->GetUserInfoDic();
    for (const auto& e : ex["files"]["userInfo.bin"]["entries"]) {
        CountryType ct = *CountryTypeFromName(e["key"].get<std::string>());
        EXPECT_EQ(*records.at(ct), FromExpected(e["value"])) << e["key"];
        EXPECT_EQ(*OnDisk().at(ct), FromExpected(e["value"])) << e["key"];
    }
    const auto& coll = store->GetCollectingDic();
    for (const auto& e : ex["files"]["collecting.bin"]["entries"]) {
        CountryType ct = *CountryTypeFromName(e["key"].get<std::string>());
        const auto& list = coll.at(ct);
        // This stops the test on a size mismatch, since the loop below indexes the JSON array by
        // the list's own size.
        ASSERT_EQ(list.size(), e["value"].size()) << e["key"];
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].name, e["value"][i]["name"].get<std::string>());
            EXPECT_EQ(list[i].elementList, e["value"][i]["elementList"].get<std::vector<std::string>>());
        }
    }
    const auto& ad = ex["files"]["adInfo.bin"]["value"];
    EXPECT_EQ(store->GetAdVideoInfo().isFirstShowAd, ad["isFirstShowAd"].get<bool>());
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, ad["todayAdCount"].get<int>());
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.ticks, ad["resetTime"]["ticks"].get<int64_t>());
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.kind, DateTimeKind::Local);
    EXPECT_EQ(store->Save().Load<bool>("migrateDone"), true);
    // The legacy files are read, never changed.
    EXPECT_EQ(fs.Text("/data/userInfo.bin"), ReadFixtureFile("full/userInfo.bin"));
    // Copying the dictionary copies shared pointers, which keep the record objects alive after the
    // store is gone.
    UserInfoDic r = records;
    CollectionDic c = coll;
    AdVideoInfo a = store->GetAdVideoInfo();
    store.reset();
    ExpectSecondStartLoadsNormally(r, c, a);
}

// In this set English and Korean refer to one record. The migration has to split it, because each
// language has its own number of stages and its own progress from then on.
TEST_F(MigrationTest, SharedSetComesOutAsSeparateRecordsLimitedToEachLanguage) {
    PutLegacy("shared");
    auto ex = Expected("shared");
    // The reader keeps the sharing the file holds.
    auto legacy = LegacyRecordReader::ReadUserInfoDic(ReadFixtureFile("shared/userInfo.bin"));
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->at(CountryType::English), legacy->at(CountryType::Korean));
    EXPECT_EQ(legacy->size(), 3u);

    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("OMG!!!"));
    const auto& rec = store->GetUserInfoDic();
    UserInfo shared = FromExpected(ex["files"]["userInfo.bin"]["entries"][0]["value"]);
    // Compares pointers, not contents: the two languages must own distinct objects.
    EXPECT_NE(rec.at(CountryType::English), rec.at(CountryType::Korean));
    EXPECT_EQ(*rec.at(CountryType::Korean), shared);
    UserInfo english = shared;
    // The shared record stands at stage 12 while English has 10, so English comes out at stage 10,
    // level 0. Korean keeps the stage as it was.
    english.lastSL = StageLevel{game.stages[CountryType::English], 0}; // stage 12 of 10
    EXPECT_EQ(*rec.at(CountryType::English), english);
    // Japanese had its own record: it keeps it.
    EXPECT_EQ(*rec.at(CountryType::Japanese),
              FromExpected(ex["files"]["userInfo.bin"]["entries"][2]["value"]));
    EXPECT_EQ(*rec.at(CountryType::SimpleChniese), UserInfo{});
    EXPECT_EQ(*rec.at(CountryType::TraditionalChniese), UserInfo{});
    // Each is saved under its own tag, and changing one leaves the other alone.
    EXPECT_EQ(*OnDisk().at(CountryType::English), english);
    EXPECT_EQ(*OnDisk().at(CountryType::Korean), shared);
    // SetCoin acts on the current language. With one shared object the English coins would turn to
    // 1 as well, and rec is a live reference, so the next check would see it.
    game.current = CountryType::Korean;
    store->SetCoin(1);
    EXPECT_EQ(rec.at(CountryType::English)->coin, shared.coin);

    // Collection: English from the file, the other languages from the catalogue.
    const auto& coll = store->GetCollectingDic();
    ASSERT_EQ(coll.at(CountryType::English).size(), 1u);
    EXPECT_EQ(coll.at(CountryType::English)[0].elementList,
              (std::vector<std::string>{"RED", "BLUE", "GREEN", "PINK", "GOLD"}));
    EXPECT_EQ(coll.at(CountryType::Japanese).size(), TestCatalogue(CountryType::Japanese).size());
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.ticks, 638396639990000000);
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.kind, DateTimeKind::Unspecified);

    // Copied after SetCoin, so the second start must also find Korean's 1 coin, which shows that
    // the change was saved.
    UserInfoDic r = rec;
    CollectionDic c = coll;
    AdVideoInfo a = store->GetAdVideoInfo();
    store.reset();
    ExpectSecondStartLoadsNormally(r, c, a);
}

// With unreadable files, English, Korean and Japanese get 3000 coins and stage 10, level 0, while
// the two Chinese languages get a plain default record. Collections fall back to the catalogue and
// the ad record to a fresh one.
TEST_F(MigrationTest, DamagedSetGivesCompensationAndDefaults) {
    PutLegacy("damaged");
    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("legacy records unreadable"));
    const auto& rec = store->GetUserInfoDic();
    for (CountryType ct : {CountryType::English, CountryType::Korean, CountryType::Japanese}) {
        EXPECT_EQ(rec.at(ct)->coin, 3000);
        EXPECT_EQ(rec.at(ct)->lastSL, (StageLevel{10, 0}));
        // The hint list must be present as well as empty, since it is reached through a
        // pointer-like member.
        EXPECT_TRUE(rec.at(ct)->hintInfo->empty());
    }
    for (CountryType ct : {CountryType::SimpleChniese, CountryType::TraditionalChniese})
        EXPECT_EQ(*rec.at(ct), UserInfo{});
    for (CountryType ct : kContentLanguages) {
        auto cat = TestCatalogue(ct);
        ASSERT_EQ(store->GetCollectingDic().at(ct).size(), cat.size());
    }
    // Fresh is given the test game's own time, so the expected reset time does not depend on the
    // real clock.
    EXPECT_EQ(store->GetAdVideoInfo(), AdVideoInfo::Fresh(game.now));
    UserInfoDic r = rec;
    CollectionDic c = store->GetCollectingDic();
    AdVideoInfo a = store->GetAdVideoInfo();
    store.reset();
    ExpectSecondStartLoadsNormally(r, c, a);
}

// Hands each reader a well-formed file of another record kind. The readers are called directly,
// without a store, so no fallback can hide a wrong acceptance.
TEST_F(MigrationTest, WrongRootTypesAreRejected) {
    std::string err;
    EXPECT_FALSE(LegacyRecordReader::ReadUserInfoDic(ReadFixtureFile("full/adInfo.bin"), &err));
    EXPECT_FALSE(LegacyRecordReader::ReadUserInfoDic(ReadFixtureFile("full/collecting.bin"), &err));
    EXPECT_FALSE(LegacyRecordReader::ReadCollectionDic(ReadFixtureFile("full/userInfo.bin"), &err));
    EXPECT_FALSE(LegacyRecordReader::ReadAdVideoInfo(ReadFixtureFile("full/userInfo.bin"), &err));
    EXPECT_FALSE(err.empty());
}

TEST_F(MigrationTest, RecordsFileWithoutTheFlagIsKeptAndTheRestIsMigrated) {
    // A start that wrote the records and died before anything else.
    {
        // Nothing legacy exists yet, so this start creates the current files from defaults. The
        // inner scope ends the store before its files are removed.
        auto store = StartStore(fs, game);
        store->SetCoin(4242);
    }
    // The .bak copies go as well, so that neither the flag, the collection nor the ad record can
    // be read back by the next start. Only the user records stay.
    fs.Remove("/data/migrateDone");
    fs.Remove("/data/migrateDone.bak");
    fs.Remove("/data/collection.txt");
    fs.Remove("/data/collection.txt.bak");
    fs.Remove("/data/adInfoName.txt");
    fs.Remove("/data/adInfoName.txt.bak");
    PutLegacy("full");
    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("[QZ] MIGRATE~~"));
    EXPECT_EQ(store->GetCoin(), 4242); // from userInfo.txt, not the legacy 345
    EXPECT_EQ(store->GetCollecting()[0].elementList, (std::vector<std::string>{"CAT", "DOG", "HORSE"}));
    // The ad record and the collection had no current file left, so they come from the legacy set
    // although the user records do not.
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, 3);
    EXPECT_EQ(store->Save().Load<bool>("migrateDone"), true);
}

TEST_F(MigrationTest, LegacyRecordsWithoutTheChineseLanguagesGetDefaults) {
    // Only the user records are put, so the start also has to cope with the collection and ad
    // files being absent.
    fs.Put("/data/userInfo.bin", ReadFixtureFile("shared/userInfo.bin"));
    auto legacy = StartStore(fs, game);
    EXPECT_EQ(*legacy->GetUserInfoDic().at(CountryType::SimpleChniese), UserInfo{});
    EXPECT_EQ(*legacy->GetUserInfoDic().at(CountryType::TraditionalChniese), UserInfo{});
}
