/*
 * Checks that a first start turns the binary files userInfo.bin, collecting.bin and adInfo.bin
 * into the current records, and that later starts load those instead of migrating again. Most
 * tests lay a fixture set into an in-memory file system, start a store on it and compare the
 * outcome with the set's expected.json, with defaults or with values written out here. The file
 * system, the game and the log belong to the fixture, so a store started later in a test finds
 * what the earlier one wrote. Further tests begin from half-finished states: records without the
 * `migrateDone` flag, or a start cut off after any of its file operations.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StoreTestSupport.h"
#include "playerdata/records/LegacyRecordReader.h"
#include "playerdata/records/RecordLayouts.h"

namespace {
// The readable counterpart of a set's binary files. Bad JSON throws and so fails the test at once.
nlohmann::json Expected(const std::string& set) {
    return nlohmann::json::parse(ReadFixtureFile(set + "/expected.json"));
}

// Builds the record a migration should give before any limit on the stage: a test whose language
// has too few stages changes `lastSL` itself afterwards.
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
    // Writes the three legacy names only, so current files already in `/data` stay as they are.
    // The test with a kept userInfo.txt builds on that.
    void PutLegacy(const std::string& set) {
        for (const char* f : {"userInfo.bin", "collecting.bin", "adInfo.bin"})
            fs.Put(std::string("/data/") + f, ReadFixtureFile(set + "/" + f));
    }
    // The records as a fresh store reads them from the current files.
    UserInfoDic OnDisk() {
        // A facility of its own shares only the file system with the running store, so what it
        // finds was really written and not merely held in memory.
        SaveFacility save(fs, "/data");
        RegisterRecordLayouts(save);
        UserInfoDic dic;
        for (CountryType ct : kContentLanguages) {
            // All languages live in one file, each record under its own tag, such as
            // `userInfo.txt?tag=Korean`.
            auto u = save.Load<UserInfo>(std::string("userInfo.txt?tag=") + CountryTypeName(ct));
            // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a
            // value. A language that fails to load is left out of the result, and the caller's
            // `at` then throws.
            EXPECT_TRUE(u) << CountryTypeName(ct);
            if (u) dic[ct] = std::make_shared<UserInfo>(*u);
        }
        return dic;
    }
    // The arguments must be copies that outlive the first store, which the callers close before
    // coming here.
    void ExpectSecondStartLoadsNormally(const UserInfoDic& records, const CollectionDic& coll,
                                        const AdVideoInfo& ad) {
        // The log still holds the MIGRATE line of the first start, which would make the checks
        // below fail.
        log.Clear();
        auto again = StartStore(fs, game);
        EXPECT_TRUE(log.Contains("LOAD CACHES~~"));
        EXPECT_FALSE(log.Contains("MIGRATE"));
        EXPECT_FALSE(log.Contains("OMG!!!"));
        for (CountryType ct : kContentLanguages) {
            // The records are compared by value: the new store has loaded its own objects, so the
            // pointers differ.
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

TEST_F(MigrationTest, FullSetCarriesEveryRecordOverExactly) {
    PutLegacy("full");
    auto ex = Expected("full");
    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("[QZ] MIGRATE~~"));
    const auto& records = store->GetUserInfoDic();
    for (const auto& e : ex["files"]["userInfo.bin"]["entries"]) {
        // The key must be a known language name, since the result is dereferenced directly.
        CountryType ct = *CountryTypeFromName(e["key"].get<std::string>());
        EXPECT_EQ(*records.at(ct), FromExpected(e["value"])) << e["key"];
        // Once in the store's memory and once from the file, so a record that was converted but
        // never saved is noticed.
        EXPECT_EQ(*OnDisk().at(ct), FromExpected(e["value"])) << e["key"];
    }
    const auto& coll = store->GetCollectingDic();
    for (const auto& e : ex["files"]["collecting.bin"]["entries"]) {
        CountryType ct = *CountryTypeFromName(e["key"].get<std::string>());
        const auto& list = coll.at(ct);
        // Every legacy category under its own name, lined up with the catalogue.
        for (const auto& cat : e["value"]) {
            // Looked up by name, because the migrated list follows the order of the catalogue and
            // a position in the legacy list says nothing about the place here.
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const Category& c) { return c.name == cat["name"]; });
            ASSERT_NE(it, list.end()) << e["key"] << " " << cat["name"];
            EXPECT_EQ(it->elementList, cat["elementList"].get<std::vector<std::string>>());
        }
        // Only the front of the list has to match the catalogue, which leaves room for further
        // categories behind it.
        for (size_t i = 0; i < TestCatalogue(ct).size(); ++i)
            EXPECT_EQ(list.at(i).name, TestCatalogue(ct)[i].name);
    }
    const auto& ad = ex["files"]["adInfo.bin"]["value"];
    EXPECT_EQ(store->GetAdVideoInfo().isFirstShowAd, ad["isFirstShowAd"].get<bool>());
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, ad["todayAdCount"].get<int>());
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.ticks, ad["resetTime"]["ticks"].get<int64_t>());
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.kind, DateTimeKind::Local);
    EXPECT_EQ(store->Save().Load<bool>("migrateDone"), true);
    // The legacy files are read, never changed.
    EXPECT_EQ(fs.Text("/data/userInfo.bin"), ReadFixtureFile("full/userInfo.bin"));
    // `records` and `coll` refer into the store, so they are copied before it goes. The copied
    // dictionary shares ownership of the records, which keeps them alive after the reset.
    UserInfoDic r = records;
    CollectionDic c = coll;
    AdVideoInfo a = store->GetAdVideoInfo();
    store.reset();
    ExpectSecondStartLoadsNormally(r, c, a);
}

TEST_F(MigrationTest, SharedSetComesOutAsSeparateRecordsLimitedToEachLanguage) {
    PutLegacy("shared");
    auto ex = Expected("shared");
    // The reader keeps the sharing the file holds.
    auto legacy = LegacyRecordReader::ReadUserInfoDic(ReadFixtureFile("shared/userInfo.bin"));
    ASSERT_TRUE(legacy);
    // This compares pointers: English and Korean are one and the same object here, not just two
    // equal ones.
    EXPECT_EQ(legacy->at(CountryType::English), legacy->at(CountryType::Korean));
    EXPECT_EQ(legacy->size(), 3u);

    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("OMG!!!"));
    const auto& rec = store->GetUserInfoDic();
    UserInfo shared = FromExpected(ex["files"]["userInfo.bin"]["entries"][0]["value"]);
    // Pointers again: after the migration each language must have an object of its own.
    EXPECT_NE(rec.at(CountryType::English), rec.at(CountryType::Korean));
    EXPECT_EQ(*rec.at(CountryType::Korean), shared);
    UserInfo english = shared;
    // Only the position changes. The index equal to the number of stages, at level 0, stands for
    // everything cleared, so stage 12 becomes 10/0 and the coins and hints stay.
    english.lastSL = StageLevel{game.stages[CountryType::English], 0}; // stage 12 of 10
    EXPECT_EQ(*rec.at(CountryType::English), english);
    // Japanese had its own record: it keeps it, its stage 3 of 2 read as everything cleared.
    UserInfo japanese = FromExpected(ex["files"]["userInfo.bin"]["entries"][2]["value"]);
    japanese.lastSL = StageLevel{game.stages[CountryType::Japanese], 0};
    EXPECT_EQ(*rec.at(CountryType::Japanese), japanese);
    // The legacy file has three entries and none for the two Chinese languages, which therefore
    // start with a default record.
    EXPECT_EQ(*rec.at(CountryType::SimpleChniese), UserInfo{});
    EXPECT_EQ(*rec.at(CountryType::TraditionalChniese), UserInfo{});
    // Each is saved under its own tag, and changing one leaves the other alone.
    EXPECT_EQ(*OnDisk().at(CountryType::English), english);
    EXPECT_EQ(*OnDisk().at(CountryType::Korean), shared);
    game.current = CountryType::Korean;
    // This changes the current language, Korean. Were the record still shared, the English coins
    // read through `rec` below would change with it.
    store->SetCoin(1);
    EXPECT_EQ(rec.at(CountryType::English)->coin, shared.coin);

    // Collection: English from the file, the other languages from the catalogue.
    const auto& coll = store->GetCollectingDic();
    // An ASSERT, because the next check reaches into the list by position.
    ASSERT_EQ(coll.at(CountryType::English).size(), TestCatalogue(CountryType::English).size());
    EXPECT_EQ(coll.at(CountryType::English)[2].elementList,
              (std::vector<std::string>{"RED", "BLUE", "GREEN", "PINK", "GOLD"}));
    EXPECT_EQ(coll.at(CountryType::Japanese).size(), TestCatalogue(CountryType::Japanese).size());
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.ticks, 638396639990000000);
    // The full set comes out as Local and this one as Unspecified, so the kind is carried over
    // from the file and not set by the migration.
    EXPECT_EQ(store->GetAdVideoInfo().resetTime.kind, DateTimeKind::Unspecified);

    UserInfoDic r = rec;
    CollectionDic c = coll;
    AdVideoInfo a = store->GetAdVideoInfo();
    store.reset();
    ExpectSecondStartLoadsNormally(r, c, a);
}

TEST_F(MigrationTest, DamagedSetGivesCompensationAndDefaults) {
    PutLegacy("damaged");
    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("legacy records unreadable"));
    const auto& rec = store->GetUserInfoDic();
    // These three languages are compensated for the lost records, while the Chinese ones below get
    // plain defaults.
    for (CountryType ct : {CountryType::English, CountryType::Korean, CountryType::Japanese}) {
        EXPECT_EQ(rec.at(ct)->coin, 3000);
        // Stage 10, or everything cleared where the content has fewer stages.
        EXPECT_EQ(rec.at(ct)->lastSL, (StageLevel{std::min(10, game.stages[ct]), 0}));
        EXPECT_TRUE(rec.at(ct)->hintInfo->empty());
    }
    for (CountryType ct : {CountryType::SimpleChniese, CountryType::TraditionalChniese})
        EXPECT_EQ(*rec.at(ct), UserInfo{});
    for (CountryType ct : kContentLanguages) {
        auto cat = TestCatalogue(ct);
        ASSERT_EQ(store->GetCollectingDic().at(ct).size(), cat.size());
    }
    // The time comes from the test game, so the fresh value can be built again here and compared
    // exactly.
    EXPECT_EQ(store->GetAdVideoInfo(), AdVideoInfo::Fresh(game.now));
    UserInfoDic r = rec;
    CollectionDic c = store->GetCollectingDic();
    AdVideoInfo a = store->GetAdVideoInfo();
    store.reset();
    ExpectSecondStartLoadsNormally(r, c, a);
}

// Each of these files is readable as its own kind of record, so it is the type at the root that
// has to be refused. `err` is shared by the four calls, and the last check asks only that a reason
// was written.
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
        // There are no legacy files yet, so this start creates the current files, and the coins
        // then mark userInfo.txt as the one to keep.
        auto store = StartStore(fs, game);
        store->SetCoin(4242);
    }
    fs.Remove("/data/migrateDone");
    // The backups go as well, so that no copy of the removed values is left to read.
    fs.Remove("/data/migrateDone.bak");
    fs.Remove("/data/collection.txt");
    fs.Remove("/data/collection.txt.bak");
    fs.Remove("/data/adInfoName.txt");
    fs.Remove("/data/adInfoName.txt.bak");
    PutLegacy("full");
    auto store = StartStore(fs, game);
    EXPECT_TRUE(log.Contains("[QZ] MIGRATE~~"));
    EXPECT_EQ(store->GetCoin(), 4242); // from userInfo.txt, not the legacy 345
    // The collection and the ad record had no current file any more, so they come from the legacy
    // set, although the user records did not.
    EXPECT_EQ(store->GetCollecting()[0].elementList, (std::vector<std::string>{"CAT", "DOG", "HORSE"}));
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, 3);
    EXPECT_EQ(store->Save().Load<bool>("migrateDone"), true);
}

TEST_F(MigrationTest, LegacyRecordsWithoutTheChineseLanguagesGetDefaults) {
    // Only the user records are put in place; this start has no collecting.bin or adInfo.bin to
    // read.
    fs.Put("/data/userInfo.bin", ReadFixtureFile("shared/userInfo.bin"));
    auto legacy = StartStore(fs, game);
    EXPECT_EQ(*legacy->GetUserInfoDic().at(CountryType::SimpleChniese), UserInfo{});
    EXPECT_EQ(*legacy->GetUserInfoDic().at(CountryType::TraditionalChniese), UserInfo{});
}

// The English catalogue of a later version: a category renamed ("Colours") and two added.
std::vector<Category> LaterCatalogue(CountryType ct) {
    if (ct != CountryType::English) return TestCatalogue(ct);
    // The positions matter to the test below: a completed category is reported by its index, with
    // Animals at 0 and Transport at 4.
    return {{"Animals", {"CAT", "DOG", "HORSE"}},
            {"Fruits", {"APPLE", "PEAR"}},
            {"Colours", {"RED", "BLUE"}},
            {"Vegetables", {"BEAN"}},
            {"Transport", {"CAR", "BUS"}}};
}

TEST_F(MigrationTest, CollectionListsLineUpWithTheCatalogueAndKeepEveryWord) {
    using Words = std::vector<std::string>;
    // In the first case BEAN completes Vegetables, CAR leaves Transport open and BUS completes it,
    // so the last answer is 4. In the second, CAT alone completes nothing, which is reported as
    // 99, and RED and BLUE are filled into Colours while the old Colors list stays whole at the
    // end. In the third, CAT, DOG and HORSE complete Animals with ZEBRA among them, and the stored
    // order, Fruits first, gives way to the catalogue's.
    const struct {
        const char* name;
        const char* legacySet;          // migrated from this legacy set, or
        std::vector<Category> current;  // the English list of an earlier start of this version
        Words found;                    // then found in play, in order
        int doneIdx;                    // the done index of the last word found
        std::vector<Category> expected; // the English list afterwards, in memory and after a restart
    } cases[] = {
        {"categories the legacy list lacks",
         "full",
         {},
         {"BEAN", "CAR", "BUS"},
         4,
         {{"Animals", {"CAT", "DOG", "HORSE"}},
          {"Fruits", {}},
          {"Colours", {}},
          {"Vegetables", {"BEAN"}},
          {"Transport", {"CAR", "BUS"}}}},
        {"an old category name stays after the catalogue's, its words counted where they belong",
         "shared",
         {},
         {"CAT"},
         99,
         {{"Animals", {"CAT"}},
          {"Fruits", {}},
          {"Colours", {"RED", "BLUE"}},
          {"Vegetables", {}},
          {"Transport", {}},
          {"Colors", {"RED", "BLUE", "GREEN", "PINK", "GOLD"}}}},
        {"a word the catalogue lacks does not hold the reward back",
         nullptr,
         {{"Fruits", {"PEAR"}}, {"Animals", {"CAT", "ZEBRA", "DOG"}}},
         {"HORSE"},
         0,
         {{"Animals", {"CAT", "ZEBRA", "DOG", "HORSE"}},
          {"Fruits", {"PEAR"}},
          {"Colours", {}},
          {"Vegetables", {}},
          {"Transport", {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty disk, or the flag and lists of the case before would be loaded.
        // `start` refers to this same object.
        fs = MemoryFileSystem();
        PlayerPrefsEnv env = game.Env();
        env.catalogue = LaterCatalogue;
        auto start = [&] { return std::make_unique<PlayerPrefsManager>(fs, "/data", TestSettings(), env); };
        if (c.legacySet) {
            PutLegacy(c.legacySet);
        } else {
            // A full start and close first, so that the flag and the other files exist. The
            // English list is then overwritten under its tag, and the next start loads it as an
            // existing one instead of migrating.
            start().reset();
            SaveFacility save(fs, "/data");
            RegisterRecordLayouts(save);
            ASSERT_TRUE(save.Save("collection.txt?tag=Englishcategory", c.current));
        }
        auto store = start();
        // Every case finds at least one word, so this value is always replaced, and only the
        // answer for the last word is compared.
        int done = 99;
        for (const std::string& w : c.found) {
            // The word must be new to the store, or finding it would prove nothing about the list.
            ASSERT_FALSE(store->IsAlreadyWord(w)) << w;
            store->SetCollecting(w);
            done = store->GetCollectingDoneIdx(w);
        }
        EXPECT_EQ(done, c.doneIdx);
        EXPECT_EQ(store->GetCollectingDic().at(CountryType::English), c.expected);
        store.reset();
        // Started once more from the files, to show that the lined-up list was saved and that
        // lining it up again changes nothing.
        EXPECT_EQ(start()->GetCollectingDic().at(CountryType::English), c.expected);
    }
}

TEST_F(MigrationTest, AFirstStartKilledAtAnyPointStillEndsWithTheSharedRecordsSplit) {
    PutLegacy("shared");
    auto ex = Expected("shared");
    UserInfo korean = FromExpected(ex["files"]["userInfo.bin"]["entries"][0]["value"]);
    UserInfo english = korean;
    english.lastSL = StageLevel{game.stages[CountryType::English], 0};
    // Recording begins once the legacy files are in place, so the operations counted are those of
    // the start.
    fs.StartRecording();
    StartStore(fs, game).reset();
    const size_t ops = fs.Log().size();
    // Guards the loop: if hardly anything were recorded, it would pass without having tried the
    // cut-off points.
    ASSERT_GT(ops, 10u);
    // Both ends are included: 0 is a start that died before it changed anything, `ops` one that
    // got through all of it.
    for (size_t k = 0; k <= ops; ++k) {
        SCOPED_TRACE("killed after operation " + std::to_string(k));
        // Every round gets a disk of its own, so a repair made in one cannot help the next.
        MemoryFileSystem disk = fs.Rebuild(k, MemoryFileSystem::Model::ProcessCrash);
        // This start has to finish what the killed one left. It is closed again so that the next
        // store shows what reached the disk.
        StartStore(disk, game).reset();
        // What the start left on disk, read by the start after it.
        auto store = StartStore(disk, game);
        EXPECT_EQ(*store->GetUserInfoDic().at(CountryType::English), english);
        EXPECT_EQ(*store->GetUserInfoDic().at(CountryType::Korean), korean);
        EXPECT_EQ(store->Save().Load<bool>("migrateDone"), true);
    }
}

TEST_F(MigrationTest, RecordsAnEarlierBuildWroteUnsplitBeforeDyingAreSplitAtTheNextStart) {
    PutLegacy("shared");
    auto ex = Expected("shared");
    UserInfo korean = FromExpected(ex["files"]["userInfo.bin"]["entries"][0]["value"]);
    UserInfo japanese = FromExpected(ex["files"]["userInfo.bin"]["entries"][2]["value"]);
    {
        // What a build that split after writing left when killed in between: the shared record under
        // both tags, stage 12 of English's 10, and no "migrateDone".
        SaveFacility save(fs, "/data");
        RegisterRecordLayouts(save);
        for (CountryType ct : kContentLanguages) {
            // Korean's record goes under both tags unchanged, so English holds a stage beyond its
            // content, and the Chinese languages get defaults.
            UserInfo u = ct == CountryType::English || ct == CountryType::Korean ? korean
                         : ct == CountryType::Japanese                           ? japanese
                                                                                 : UserInfo{};
            save.StageValue(std::string("userInfo.txt?tag=") + CountryTypeName(ct), u);
        }
        // The values above are only staged, and this one commit writes them together. The flag is
        // not among them, which is what makes the next start take up the migration.
        ASSERT_TRUE(save.Commit("userInfo.txt"));
    }
    // Declared before the store, because the notice callback writes into it for as long as the
    // store lives.
    std::vector<StoreNotice> told;
    PlayerPrefsEnv env = game.Env();
    env.notice = [&](StoreNotice n, const std::string&) { told.push_back(n); };
    // Built directly because the test needs its own environment with the notice callback.
    auto store = std::make_unique<PlayerPrefsManager>(fs, "/data", TestSettings(), env);
    UserInfo english = korean;
    english.lastSL = StageLevel{game.stages[CountryType::English], 0};
    EXPECT_EQ(*store->GetUserInfoDic().at(CountryType::English), english);
    EXPECT_EQ(*store->GetUserInfoDic().at(CountryType::Korean), korean);
    // The split must reach the file too, or the next start would find the shared record again.
    EXPECT_EQ(*OnDisk().at(CountryType::English), english);
    // Japanese, past its 2 stages, reads as everything cleared, as a first migration gives it.
    japanese.lastSL = StageLevel{game.stages[CountryType::Japanese], 0};
    EXPECT_EQ(*store->GetUserInfoDic().at(CountryType::Japanese), japanese);
    // Split, not damaged: nothing kept aside, nothing to tell.
    EXPECT_TRUE(told.empty());
}
