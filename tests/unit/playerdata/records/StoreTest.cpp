/*
 * Runs a PlayerPrefsManager against an in-memory disk and a scripted game, and checks what it
 * keeps, defaults, migrates or refuses. The usual path is to start a store, change it, drop it
 * with store.reset(), then start another over the same disk, so that what the second one reports
 * must have come from the files. Tests steer the store through the shared game object (language,
 * clock, culture) and read back the cloud copies and reminder counts collected there. Several
 * tests edit, cut or block files between two starts, then compare the values read, the log, the
 * notices or the whole disk. Damage has to be planted after the first store is gone and before the
 * next one is built.
 */
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <functional>

#include "StoreTestSupport.h"
#include "platform/storage/ReadOnlyFileSystem.h"
#include "platform/storage/StorageError.h"
#include "playerdata/records/RecordJson.h"

namespace {
// State shared by one test's successive stores. The callbacks made by TestGame::Env() point back
// into game, so game must outlive the stores; a store held in a local of the test body is
// destroyed before these members.
class StoreTest : public ::testing::Test {
protected:
    // Builds a new manager on each call while fs and game carry over, which is what makes a second
    // call act as a restart of the same installation.
    std::unique_ptr<PlayerPrefsManager> Start() { return StartStore(fs, game); }
    LogCapture log;
    MemoryFileSystem fs;
    TestGame game;
};
} // namespace

TEST_F(StoreTest, FirstStartWithNoFilesGivesDefaultsAndWritesEveryFile) {
    auto store = Start();
    EXPECT_TRUE(log.Contains("[QZ] MIGRATE~~"));
    for (CountryType ct : kContentLanguages) {
        const auto& u = store->GetUserInfoDic().at(ct);
        EXPECT_EQ(u->coin, 200);
        // The extra parentheses keep the comma inside the braces from being taken as a macro
        // argument separator.
        EXPECT_EQ(u->lastSL, (StageLevel{0, 0}));
        EXPECT_TRUE(u->hintInfo && u->hintInfo->empty());
        EXPECT_FALSE(u->isAllClear);
        const auto& list = store->GetCollectingDic().at(ct);
        auto cat = TestCatalogue(ct);
        // Has to be an ASSERT: the loop below indexes list by the catalogue's size, so a shorter
        // list would be read past its end.
        ASSERT_EQ(list.size(), cat.size());
        for (size_t i = 0; i < cat.size(); ++i) {
            EXPECT_EQ(list[i].name, cat[i].name);
            EXPECT_TRUE(list[i].elementList.empty());
        }
    }
    EXPECT_EQ(store->GetAdVideoInfo(), AdVideoInfo::Fresh(game.now));
    for (const char* f : {"userInfo.txt", "collection.txt", "adInfoName.txt", "migrateDone"})
        EXPECT_TRUE(fs.Exists(std::string("/data/") + f)) << f;
    // The marker must hold true as well as exist; the second start below then loads instead of
    // migrating.
    EXPECT_EQ(store->Save().Load<bool>("migrateDone"), true);
    store.reset();

    // Without this the first start's MIGRATE line would still be in the log and the negative check
    // below would fail.
    log.Clear();
    store = Start();
    EXPECT_TRUE(log.Contains("LOAD CACHES~~"));
    EXPECT_FALSE(log.Contains("MIGRATE"));
    EXPECT_EQ(store->GetCoin(), 200);
}

// SetCoin and SetLastStageLevel act on the language in game.current, so switching it between calls
// gives three languages distinct records: English 555 coins, Korean 777, Japanese stage (1, 2).
TEST_F(StoreTest, DeletedKoreanTagGetsADefaultAndOthersKeepTheirRecords) {
    auto store = Start();
    store->SetCoin(555);
    game.current = CountryType::Korean;
    store->SetCoin(777);
    game.current = CountryType::Japanese;
    store->SetLastStageLevel(1, 2);
    store.reset();

    JsonFileStore files(fs, "/data");
    auto doc = files.Read("userInfo.txt");
    ASSERT_TRUE(doc && doc->contains("Korean"));
    // Goes through JsonFileStore for both read and write, so the file stays well formed and lacks
    // just this one record.
    doc->erase("Korean");
    ASSERT_TRUE(files.Write("userInfo.txt", *doc));

    store = Start();
    const auto& dic = store->GetUserInfoDic();
    EXPECT_EQ(dic.at(CountryType::Korean)->coin, 200);
    EXPECT_EQ(dic.at(CountryType::English)->coin, 555);
    EXPECT_EQ(dic.at(CountryType::Japanese)->lastSL, (StageLevel{1, 2}));
    // The default was also written back during the start, not merely supplied in memory.
    EXPECT_TRUE(files.Read("userInfo.txt")->contains("Korean"));
}

TEST_F(StoreTest, HintsGrowFromZerosAndClearToEmpty) {
    auto store = Start();
    // The arguments act as answer count, index and amount: the empty list becomes four zeros and
    // index 2 goes up by 1. The same call again adds to it, giving 2, so the amount is an
    // increment and not a new value.
    store->SetHint(4, 2, 1);
    EXPECT_EQ(store->GetHint(), (std::vector<int32_t>{0, 0, 1, 0}));
    store->SetHint(4, 2, 1);
    EXPECT_EQ(store->GetHint(), (std::vector<int32_t>{0, 0, 2, 0}));
    store.reset();
    store = Start();
    EXPECT_EQ(store->GetHint(), (std::vector<int32_t>{0, 0, 2, 0}));
    store->ClearHint();
    EXPECT_TRUE(store->GetHint().empty());
    store.reset();
    store = Start();
    EXPECT_TRUE(store->GetHint().empty());
    // An empty list and an absent one are different states of the optional; clearing must leave
    // the empty list, even after a restart.
    ASSERT_TRUE(store->GetUserInfoByCurrCountry()->hintInfo.has_value());
}

TEST_F(StoreTest, HintIndexOutsideTheAnswersChangesNothing) {
    auto store = Start();
    store->SetHint(3, 1, 1);
    // With three answers the valid indexes are 0 to 2, so 3 is the first one past the end and -1
    // the first one before the start. Both calls return false and leave the hint counted at index
    // 1 alone.
    EXPECT_FALSE(store->SetHint(3, 3, 1));
    EXPECT_FALSE(store->SetHint(3, -1, 1));
    EXPECT_EQ(store->GetHint(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_TRUE(log.Contains("SetHint index 3"));
}

TEST_F(StoreTest, SoundIsOnOnlyForTheValueOne) {
    auto store = Start();
    EXPECT_TRUE(store->GetSoundSetting());
    store->SetSoundSetting(false, false);
    EXPECT_FALSE(store->GetSoundSetting());
    EXPECT_FALSE(store->GetUserMiscInfo().sound);
    // The value 2 tells an exact comparison with 1 from a plain nonzero test, which would report
    // the sound as on. It is written through Secure() because SetSoundSetting takes only a bool.
    store->Secure().SetInt("Sound", 2);
    store->Prefs().Flush();
    EXPECT_FALSE(store->GetSoundSetting());
    store.reset();
    store = Start();
    EXPECT_FALSE(store->GetSoundSetting());
    EXPECT_FALSE(store->GetUserMiscInfo().sound);
}

// The getter and the stored flag have opposite senses: passing true to the setter stores true, and
// GetCanKoreanSpecialTuto then answers false. The Chinese flag is left untouched to show that the
// two are kept apart.
TEST_F(StoreTest, SpecialTutorialFlagsSurviveARestart) {
    auto store = Start();
    EXPECT_TRUE(store->GetCanKoreanSpecialTuto());
    EXPECT_FALSE(store->GetUserMiscInfo().koreanSpecialTuto);
    store->SetCanKoreanSpecialTuto(true, false);
    EXPECT_FALSE(store->GetCanKoreanSpecialTuto());
    EXPECT_TRUE(store->GetUserMiscInfo().koreanSpecialTuto);
    store.reset();
    store = Start();
    EXPECT_TRUE(store->GetUserMiscInfo().koreanSpecialTuto);
    EXPECT_FALSE(store->GetCanKoreanSpecialTuto());
    EXPECT_FALSE(store->GetUserMiscInfo().chineseSpecialTuto);
    EXPECT_TRUE(store->GetCanChineseSpecialTuto());
}

TEST_F(StoreTest, TamperedPreferencesReadAsDefaults) {
    auto store = Start();
    store->SetTutorialStep(7, false);
    store->SetCountryType(CountryType::Japanese, false);
    store->SetVisitedSelectLevel(3, false);
    store->SetCanChineseSpecialTuto(true, false);
    store.reset();

    // Opens the same preferences without the checking layer, so a value can change while its
    // companion ".check" entry stays behind. The store was dropped first, leaving this object as
    // the only writer.
    PlainPrefs plain(fs, "/data");
    plain.SetInt("Tutorial", 99);                                                   // value edited
    plain.DeleteKey("CountryType.check");                                           // check removed
    plain.SetString("canShowCoinAdPopup.check", plain.GetString("Tutorial.check")); // check of another key
    plain.SetInt("ChineseSpectialTuto", 1); // edited to "may show again"
    ASSERT_TRUE(plain.Flush());

    store = Start();
    EXPECT_EQ(store->GetTutorialStep(), 0);
    EXPECT_EQ(store->GetCountryType(), CountryType::None);
    EXPECT_EQ(store->GetVisitedSelectLevel(), 0);
    EXPECT_TRUE(store->GetCanChineseSpecialTuto());
    // The combined record must agree with the single getters: every field is back at its default,
    // not just the four that were set.
    EXPECT_EQ(store->GetUserMiscInfo(), UserMiscInfo{});
    // The next set stores a fresh check.
    store->SetTutorialStep(8, false);
    EXPECT_EQ(store->GetTutorialStep(), 8);
}

TEST_F(StoreTest, AlreadyCollectedWordsCompareCaseSensitively) {
    auto store = Start();
    EXPECT_FALSE(store->IsAlreadyWord("CAT"));
    store->SetCollecting("CAT");
    EXPECT_TRUE(store->IsAlreadyWord("CAT"));
    EXPECT_FALSE(store->IsAlreadyWord("cat"));
    EXPECT_FALSE(store->IsAlreadyWord("Cat"));
}

TEST_F(StoreTest, DoneIndexNamesTheCategoryTheLastMissingWordCompleted) {
    auto store = Start();
    EXPECT_EQ(store->GetCollectingDoneIdx("APPLE"), 99);
    store->SetCollecting("APPLE");
    // Fruits holds APPLE and PEAR, so one word leaves it open and the answer stays 99, the value
    // for "no category completed".
    EXPECT_EQ(store->GetCollectingDoneIdx("APPLE"), 99); // PEAR still missing
    store->SetCollecting("PEAR");
    // Fruits is entry 1 of the English test catalogue, counted from zero; Colors, with RED as its
    // single word, is entry 2.
    EXPECT_EQ(store->GetCollectingDoneIdx("PEAR"), 1);
    store->SetCollecting("RED");
    EXPECT_EQ(store->GetCollectingDoneIdx("RED"), 2);
    EXPECT_EQ(store->GetCollectingDoneIdx("NOTAWORD"), 99);
    // A word of no category is not stored, but the collection is saved all the same.
    size_t saves = game.cloud.size();
    store->SetCollecting("NOTAWORD");
    // Each collection save hands over one cloud copy, so the growth of this list counts saves.
    EXPECT_EQ(game.cloud.size(), saves + 1);
    store.reset();
    store = Start();
    EXPECT_EQ(store->GetCollecting()[1].elementList, (std::vector<std::string>{"APPLE", "PEAR"}));
    // A language with an empty stored list.
    game.current = CountryType::Korean;
    // GetCollectingDic returns the store's own map, so this empties the live list. The Korean
    // catalogue still contains the word asked for below, yet with no stored categories to search
    // the answer must be 99.
    store->GetCollectingDic()[CountryType::Korean].clear();
    EXPECT_EQ(store->GetCollectingDoneIdx("개"), 99);
}

TEST_F(StoreTest, SavesHandTheCloudCompactJsonAndSettingsOnlyWhenAsked) {
    auto store = Start();
    // Drops whatever the start handed over, so that the counts and indexes below cover this test's
    // own calls.
    game.cloud.clear();
    store->SetCoin(321);
    ASSERT_EQ(game.cloud.size(), 1u);
    EXPECT_EQ(game.cloud[0].first, "UserInfo");
    // rfind with position 0 can match only at the start, which makes this a prefix test. It pins
    // the field order and the absence of spaces without spelling out the other languages.
    EXPECT_EQ(game.cloud[0].second.rfind(
                  R"({"English":{"coin":321,"lastSL":{"stageIdx":0,"levelIdx":0},"hintInfo":[],)"
                  R"("isAllClear":false},"Korean":)",
                  0),
              0u);
    // The second argument decides whether a settings change is also handed to the cloud: false
    // leaves the count at 1, true raises it to 2.
    store->SetTutorialStep(3, false);
    EXPECT_EQ(game.cloud.size(), 1u);
    store->SetTutorialStep(4, true);
    ASSERT_EQ(game.cloud.size(), 2u);
    EXPECT_EQ(game.cloud[1].first, "UserMiscInfo");
    EXPECT_EQ(game.cloud[1].second,
              R"({"tutoStep":4,"sound":true,"countryType":"None","koreanSpecialTuto":false,)"
              R"("chineseSpecialTuto":false,"visitedSelectLevel":0})");
    // This setter has no such argument, and the count must stay where it was.
    store->SetCoinAdDateTime(game.now);
    EXPECT_EQ(game.cloud.size(), 2u);
}

TEST_F(StoreTest, CloudRecoveryAppliesTheSettingsRecord) {
    auto store = Start();
    // Each field differs from its default, so one that was dropped on saving or loading would make
    // the final comparison fail.
    UserMiscInfo m{5, false, CountryType::Korean, true, true, 9};
    game.cloud.clear();
    store->SetUserMiscInfo(m);
    EXPECT_EQ(game.cloud.size(), 1u); // only the visit counter hands a copy
    store.reset();
    store = Start();
    EXPECT_EQ(store->GetUserMiscInfo(), m);
}

TEST_F(StoreTest, CountersAreWrittenAndReadBack) {
    auto store = Start();
    // A reference into the store, so the edits below change the live record at once;
    // SetAdVideoInfo is what this test relies on to get them to disk.
    AdVideoInfo& info = store->GetAdVideoInfo();
    info.todayAdCount = 2;
    info.isFirstShowAd = false;
    store->SetAdVideoInfo(info);
    store.reset();
    store = Start();
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, 2);
    EXPECT_FALSE(store->GetAdVideoInfo().isFirstShowAd);
    // The reset time was set on the first start as now plus 24 hours. It can be compared exactly
    // because the scripted clock does not move.
    EXPECT_EQ(store->GetAdVideoInfo().resetTime, game.now.AddHours(24));
}

TEST_F(StoreTest, UnreadableCountersFallBackToTheLegacyOnesAndAreRewritten) {
    auto store = Start();
    store.reset();
    // Put in place after the first start, so that start's migration could not use it. The
    // fixture's count of 3 differs from a fresh record's, which shows where the later value came
    // from.
    fs.Put("/data/adInfo.bin", ReadFixtureFile("full/adInfo.bin"));
    // A file that verifies but holds no counters: the normal load falls back.
    JsonFileStore files(fs, "/data");
    ASSERT_TRUE(files.Write("adInfoName.txt", {{"value", "garbage"}}));
    store = Start();
    EXPECT_TRUE(log.Contains("LOAD CACHES~~"));
    EXPECT_TRUE(log.Contains("[QZ] LOAD FAIL AD VIDEO INFO.."));
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, 3);
    store.reset();
    store = Start();
    // Comes from the rewritten adInfoName.txt if the fallback saved its result; the log was not
    // cleared, so only the value is checked here.
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, 3);

    // A torn file with no backup counts as missing: the start migrates the counters again.
    fs.Put("/data/adInfoName.txt", "{\"value\":{\"isFirst");
    // With a backup left in place the start could recover from it, and the file would not count as
    // missing.
    fs.Remove("/data/adInfoName.txt.bak");
    log.Clear();
    store = Start();
    EXPECT_TRUE(log.Contains("[QZ] MIGRATE~~"));
    EXPECT_EQ(store->GetAdVideoInfo().todayAdCount, 3);
    EXPECT_EQ(store->GetCoin(), 200); // records kept from their own file
    EXPECT_TRUE(store->Save().Exists("adInfoName.txt"));
}

TEST_F(StoreTest, FocusAndQuitHandOverToTheReminders) {
    auto store = Start();
    store->OnApplicationFocus(false);
    store->OnApplicationQuit();
    store->OnApplicationFocus(true);
    // Losing focus and quitting each schedule once, which makes 2; regaining focus cancels once.
    EXPECT_EQ(game.scheduled, 2);
    EXPECT_EQ(game.cancelled, 1);
}

TEST_F(StoreTest, DeleteAllDataRemovesLegacyFilesAndPreferencesOnly) {
    // Must be there before the first start, because that start migrates its 345 coins into
    // userInfo.txt. The last check depends on those coins surviving the removal of this file.
    fs.Put("/data/userInfo.bin", ReadFixtureFile("full/userInfo.bin"));
    auto store = Start();
    store->SetTutorialStep(3, false);
    store->DeleteAllData();
    EXPECT_FALSE(fs.Exists("/data/userInfo.bin"));
    EXPECT_EQ(store->GetTutorialStep(), 0);
    EXPECT_TRUE(fs.Exists("/data/userInfo.txt"));
    store.reset();
    store = Start();
    EXPECT_EQ(store->GetTutorialStep(), 0);
    EXPECT_EQ(store->GetCoin(), 345); // migrated before the legacy file went
}

TEST_F(StoreTest, CoinAdTimeIsWrittenAsIsoAndOlderCultureTextIsStillRead) {
    auto store = Start();
    // Nothing stored: now.
    EXPECT_EQ(store->GetCoinAdDateTime(), game.now);
    DateTime t = *DateTime::FromCivil(2024, 3, 9, 18, 45, 30, 0, DateTimeKind::Local);
    store->SetCoinAdDateTime(t);
    // The first 27 characters are the date, the time and seven fraction digits. What follows is
    // left out of the comparison, since the zone part of a local time can depend on the machine.
    EXPECT_EQ(store->Prefs().GetString("coinAdTime").substr(0, 27), "2024-03-09T18:45:30.0000000");
    EXPECT_EQ(store->GetCoinAdDateTime(), t);
    // A phone whose language changed since still reads the ISO text.
    game.culture = "ko_KR";
    EXPECT_EQ(store->GetCoinAdDateTime(), t);

    struct Old {
        const char* culture;
        const char* text;
    };
    // The same instant in different layouts, so the culture has to settle the order of the parts:
    // "3/9" is month first for en_US, while "09/03" is day first for en_GB. The Korean and
    // Taiwanese texts also put the half-day word before the hour, so 6:45 has to become 18:45.
    for (Old old : {Old{"en_US", "3/9/2024 6:45:30 PM"}, Old{"de_DE", "09.03.2024 18:45:30"},
                    Old{"ja_JP", "2024/03/09 18:45:30"}, Old{"en_GB", "09/03/2024 18:45:30"},
                    Old{"ko_KR", "2024-03-09 오후 6:45:30"}, Old{"ko_KR", "2024. 3. 9. 오후 6:45:30"},
                    Old{"zh_TW", "2024/3/9 下午 06:45:30"}, Old{"zh_CN", "2024/3/9 18:45:30"}}) {
        game.culture = old.culture;
        // Written through Secure() because SetCoinAdDateTime would store the ISO form instead.
        store->Secure().SetString("coinAdTime", old.text);
        EXPECT_EQ(store->GetCoinAdDateTime(), t) << old.culture << " " << old.text;
    }
    // Text that parses in no known way gives the current time, the same answer as when nothing is
    // stored.
    store->Secure().SetString("coinAdTime", "not a time");
    EXPECT_EQ(store->GetCoinAdDateTime(), game.now);
}

TEST_F(StoreTest, NoContentLanguageReadsNothingAndStoresNothingForIt) {
    auto store = Start();
    game.current = CountryType::None;
    EXPECT_EQ(store->GetCoin(), 0);
    EXPECT_FALSE(store->SetCoin(5));
    EXPECT_FALSE(store->IsAlreadyWord("CAT"));
    EXPECT_TRUE(store->GetCollecting().empty());
    store->SetCollecting("CAT");
    // Reading and collecting under None must not create an entry; indexing a map with a missing
    // key would add one silently.
    EXPECT_EQ(store->GetCollectingDic().count(CountryType::None), 0u);
    EXPECT_EQ(fs.Text("/data/collection.txt").find("None"), std::string::npos);
}

TEST_F(StoreTest, OnAReadOnlyViewADamagedFolderReadsAsTheGameWouldAndStaysAsItWas) {
    auto store = Start();
    store->SetCoin(555);
    store->SetCoin(556); // the backup now holds 555
    store->SetTutorialStep(7, false);
    store.reset();
    const std::string records = fs.Text("/data/userInfo.txt");
    // Half of the text cannot be a whole document, so the start has to turn to the backup with 555
    // coins.
    fs.Put("/data/userInfo.txt", records.substr(0, records.size() / 2));
    std::string prefs = fs.Text("/data/prefs.json");
    // Both strings are 12 characters long, so only the digit changes and the stored check no
    // longer fits the value.
    prefs.replace(prefs.find("\"Tutorial\":7"), 12, "\"Tutorial\":9");
    fs.Put("/data/prefs.json", prefs);
    fs.Put("/data/userInfo.bin", ReadFixtureFile("damaged/userInfo.bin"));

    // What a writable start would make of the same folder.
    MemoryFileSystem copy = fs;
    // Runs on a copy, so its repairs do not touch fs. Its answers serve as the reference for the
    // read-only start.
    auto repaired = StartStore(copy, game);

    const std::vector<std::string> paths = fs.Paths();
    std::vector<std::string> texts;
    for (const auto& p : paths)
        texts.push_back(fs.Text(p));
    // Begins after the damage is in place, so the log checked at the end holds only what the
    // read-only start and its queries attempt.
    fs.StartRecording();
    ReadOnlyFileSystem view(fs);
    store = StartStore(view, game);
    EXPECT_EQ(store->GetCoin(), 555);
    EXPECT_EQ(store->GetCoin(), repaired->GetCoin());
    EXPECT_EQ(store->GetTutorialStep(), repaired->GetTutorialStep());
    EXPECT_EQ(store->GetCollectingDic(), repaired->GetCollectingDic());

    const auto problems = store->VerifyFiles();
    std::vector<std::string> found;
    for (const auto& p : problems)
        found.push_back(p.file + ": " + p.why);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "userInfo.txt: cut short after " + std::to_string(records.size() / 2) + " bytes",
                         "prefs.json: check value mismatch",
                     }));
    // The folder is migrated: the damaged legacy file is left over, read by no start.
    EXPECT_EQ(store->UnreadLegacyFiles(), std::vector<std::string>{"userInfo.bin"});

    // Nothing reached the disk: no write, no rename, no file set aside.
    EXPECT_TRUE(fs.Log().empty());
    EXPECT_EQ(fs.Paths(), paths);
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(fs.Text(paths[i]), texts[i]) << paths[i];
}

TEST(AdVideoInfoTest, LogTextShowsTheCountersAndTheCultureTime) {
    AdVideoInfo info{true, 3, *DateTime::FromCivil(2024, 3, 9, 18, 45, 30, 0, DateTimeKind::Local)};
    // Compares the beginning only, leaving the text after the seconds open; the ja_JP case below
    // is compared in full.
    EXPECT_EQ(info.ToText("en_US").rfind("isFIrst: True, adCNT 3, resetTime: 3/9/24, 6:45:30", 0), 0u);
    info.isFirstShowAd = false;
    EXPECT_EQ(info.ToText("ja_JP"), "isFIrst: False, adCNT 3, resetTime: 2024/03/09 18:45:30");
}

TEST_F(StoreTest, AFileTheSystemWillNotReadStopsTheStartAndNothingIsWritten) {
    // Read as absent, such a file made the store migrate again and save defaults over the player's data.
    struct Case {
        const char* file;
        int err;
        bool migrated; // the records are in the new files already (else only the legacy files are there)
    };
    const Case cases[] = {
        {"userInfo.txt", EACCES, true},  {"userInfo.txt", EIO, true},    {"collection.txt", EACCES, true},
        {"adInfoName.txt", EIO, true},   {"migrateDone", EACCES, true},  {"prefs.json", EACCES, true},
        {"userInfo.bin", EACCES, false}, {"collecting.bin", EIO, false}, {"adInfo.bin", EACCES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::strerror(c.err));
        MemoryFileSystem disk;
        TestGame play;
        // Cases marked false begin with an empty disk, so their final start gives the default 200
        // coins, against 555 for the others.
        if (c.migrated) {
            auto store = StartStore(disk, play);
            ASSERT_TRUE(store->SetCoin(555));
        }
        const std::string path = std::string("/data/") + c.file;
        disk.FailReads(path, c.err);
        // The listing and texts are taken after the failure is set and before the start, so any
        // file the failed start adds, removes or alters shows up below.
        const auto paths = disk.Paths();
        std::vector<std::string> texts;
        for (const auto& p : paths)
            texts.push_back(disk.Text(p));

        try {
            StartStore(disk, play);
            // Reached only when the constructor did not throw; without it a store that started
            // normally would pass unnoticed.
            ADD_FAILURE() << "the store started";
        } catch (const StorageError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read " + path + ": " + std::strerror(c.err));
        }
        EXPECT_EQ(disk.Paths(), paths);
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(disk.Text(paths[i]), texts[i]) << paths[i];

        // Once the file reads again, the player's data is all there.
        disk.FailReads(path, 0);
        auto store = StartStore(disk, play);
        EXPECT_EQ(store->GetCoin(), c.migrated ? 555 : 200);
    }
}

namespace {
// Rewrites one member of a save file's document with a valid check value, as an outside editor might.
void Retag(MemoryFileSystem& fs, const std::string& file,
           const std::function<void(nlohmann::ordered_json&)>& edit) {
    auto doc = JsonFileStore::Decode(fs.Text("/data/" + file));
    // An ASSERT in a helper returns from the helper alone, so the calling test carries on, with
    // the failure recorded.
    ASSERT_TRUE(doc) << file;
    edit(*doc);
    // Encoding again gives the edited document a matching check value. The start therefore has to
    // reject the value itself, not the file as a whole.
    fs.Put("/data/" + file, JsonFileStore::Encode(*doc));
}

// The files set aside in the data folder and their texts.
std::map<std::string, std::string> KeptAside(MemoryFileSystem& fs) {
    std::map<std::string, std::string> out;
    for (const auto& p : fs.Paths())
        if (p.find(".corrupt-") != std::string::npos) out[p.substr(p.rfind('/') + 1)] = fs.Text(p);
    return out;
}
} // namespace

TEST_F(StoreTest, AnUnusableValueIsKeptAsideAndOnlyItGetsTheDefault) {
    using J = nlohmann::ordered_json;
    // Wraps an edit of one record so that it runs on the English member, leaving the other
    // languages' records as they were.
    auto english = [](std::function<void(J&)> f) { return [f](J& doc) { f(doc["English"]); }; };
    // Each case fills either edit or damage and leaves the other empty, which the two ifs below
    // test for. Out-of-range numbers count as unusable here: -1 coins gives the default record and
    // not a clamped 0.
    const struct {
        const char* name;
        std::string file;                               // the file whose text is changed
        std::function<void(J&)> edit;                   // on its document, check value kept valid; or
        std::function<std::string(std::string)> damage; // on its text
        // The number names the source of the record: 777 is the last save, 888 the backup taken
        // before it, and 200 a default.
        int englishCoin;                                // English coins afterwards (200: the default record)
        size_t englishWords;                            // English words found afterwards
    } cases[] = {
        {"coin 2^40", "userInfo.txt", english([](J& r) { r["coin"] = int64_t(1) << 40; }), {}, 200, 1},
        {"coin as text", "userInfo.txt", english([](J& r) { r["coin"] = "224"; }), {}, 200, 1},
        {"coin with a fraction", "userInfo.txt", english([](J& r) { r["coin"] = 224.5; }), {}, 200, 1},
        {"coin null", "userInfo.txt", english([](J& r) { r["coin"] = nullptr; }), {}, 200, 1},
        {"coin below zero", "userInfo.txt", english([](J& r) { r["coin"] = -1; }), {}, 200, 1},
        {"coin past the purse", "userInfo.txt", english([](J& r) { r["coin"] = 100'000'001; }), {}, 200, 1},
        {"stage past the content",
         "userInfo.txt",
         english([](J& r) { r["lastSL"]["stageIdx"] = 11; }),
         {},
         200,
         1},
        {"level after the last stage",
         "userInfo.txt",
         english([](J& r) {
             // English has 10 stages in TestGame, numbered 0 to 9, so index 10 means "after the
             // last one" and a level of 3 there points at nothing.
             r["lastSL"] = J{{"stageIdx", 10}, {"levelIdx", 3}};
         }),
         {},
         200,
         1},
        {"level past any stage",
         "userInfo.txt",
         english([](J& r) { r["lastSL"]["levelIdx"] = 10'001; }),
         {},
         200,
         1},
        {"record null", "userInfo.txt", [](J& doc) { doc["English"] = nullptr; }, {}, 200, 1},
        {"collection list of numbers",
         "collection.txt",
         [](J& doc) {
             // The English list is unusable, so its found words drop to 0, while the coins, kept
             // in another file, stay at 777.
             doc["Englishcategory"] = J::array({1, 2});
         },
         {},
         777,
         0},
        {"counters as text", "adInfoName.txt", [](J& doc) { doc["value"] = "3"; }, {}, 777, 1},
        {"records cut short",
         "userInfo.txt",
         {},
         [](std::string t) { return t.substr(0, t.size() / 2); },
         888,
         1},
        {"records failing their check",
         "userInfo.txt",
         {},
         [](std::string t) { return t.replace(t.find("\"coin\":777"), 10, "\"coin\":778"); },
         888,
         1},
        {"preferences cut short", "prefs.json", {}, [](std::string t) { return t.substr(0, 5); }, 777, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty disk; otherwise files set aside by the previous case would
        // upset the count of one.
        fs = MemoryFileSystem();
        {
            auto store = Start();
            store->SetCollecting("CAT");
            store->SetCoin(888); // the backup holds 777 once the next save lands
            // The Korean save comes between the two English ones on purpose of order: the backup
            // then holds English 888 with Korean already at 777. A recovery from it is visible in
            // English, and the Korean check holds for every case.
            game.current = CountryType::Korean;
            store->SetCoin(777);
            game.current = CountryType::English;
            store->SetCoin(777);
        }
        if (c.edit) Retag(fs, c.file, c.edit);
        if (c.damage) fs.Put("/data/" + c.file, c.damage(fs.Text("/data/" + c.file)));
        // Taken after the damage, to be compared byte for byte with the file set aside.
        const std::string damaged = fs.Text("/data/" + c.file);
        std::vector<StoreNotice> told;
        // StartStore builds its own environment without a notice callback, so the manager is
        // constructed directly here. The callback writes to told, which is declared before the
        // store and so outlives it.
        PlayerPrefsEnv env = game.Env();
        env.notice = [&](StoreNotice n, const std::string&) { told.push_back(n); };
        auto store = std::make_unique<PlayerPrefsManager>(fs, "/data", TestSettings(), env);

        // The file as it was, kept aside once; the player told once.
        auto kept = KeptAside(fs);
        // Has to stop the test on failure, since begin() of an empty map must not be dereferenced
        // below.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept.begin()->first.rfind(c.file + ".corrupt-", 0), 0u) << kept.begin()->first;
        EXPECT_EQ(kept.begin()->second, damaged);
        EXPECT_EQ(told, std::vector<StoreNotice>{StoreNotice::DamagedKept});
        // Only the unusable value gave way; the other languages' records stay.
        EXPECT_EQ(store->GetCoin(), c.englishCoin);
        EXPECT_EQ(store->GetUserInfoDic().at(CountryType::Korean)->coin, 777);
        size_t words = 0;
        for (const auto& cat : store->GetCollecting())
            words += cat.elementList.size();
        EXPECT_EQ(words, c.englishWords);

        // Written back whole: the next start reads it without a word.
        store.reset();
        told.clear();
        store = std::make_unique<PlayerPrefsManager>(fs, "/data", TestSettings(), env);
        EXPECT_TRUE(told.empty());
        // Still the one file from the first start: the second start set nothing more aside.
        EXPECT_EQ(KeptAside(fs).size(), 1u);
        EXPECT_EQ(store->GetUserInfoDic().at(CountryType::Korean)->coin, 777);
    }
}

TEST_F(StoreTest, CoinsStayWithinThePurse) {
    // SetCoin clamps to 0 through 100,000,000: the largest int becomes the upper limit, and -5 and
    // the smallest int become 0. The smallest int is written as a subtraction because its digits
    // alone do not fit an int.
    const struct {
        int set, stored;
    } cases[] = {
        {0, 0}, {100'000'000, 100'000'000}, {2147483647, 100'000'000}, {-5, 0}, {-2147483647 - 1, 0}};
    auto store = Start();
    for (const auto& c : cases) {
        store->SetCoin(c.set);
        EXPECT_EQ(store->GetCoin(), c.stored) << c.set;
    }
    store.reset();
    // The last case stored 0, and a restart must keep it; a store that took zero for "nothing
    // saved" would give the default 200.
    EXPECT_EQ(Start()->GetCoin(), 0);
}
