/*
 * Plays one fixed session on the store and compares a digest of each file it leaves, and of the
 * cloud's copies, with stored values. The session runs once on an empty folder and once on each of
 * several legacy sets, which the first start finds on disk. TestGame carries the current language
 * and the cloud between the two starts. The order of the calls in the session is part of what the
 * digests fix, so adding, removing or moving one changes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "StoreTestSupport.h"

// The bytes a session leaves in the data folder and hands the cloud: saves written by one build must be
// the saves of the next, whatever moved inside the store.
namespace {
// The multiplication is meant to wrap modulo 2^64. The start value and the order of XOR and
// multiply go into every stored digest, so changing either makes all of them stale.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so that bytes from 0x80 up, as in the Japanese and Korean words, are not
    // sign-extended into the upper bits.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Padded to 16 digits so that digests compare as text: 255 becomes 00000000000000ff. The buffer
// has room for the digits and the closing NUL.
std::string Hex(uint64_t v) {
    char buf[19];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Every write the store offers, in a fixed order, over two starts.
void PlaySession(MemoryFileSystem& fs, TestGame& game) {
    auto store = StartStore(fs, game);
    store->SetCoin(1234);
    store->SetLastStageLevel(2, 3);
    store->SetHint(4, 1, 2);
    store->SetAllClear(true);
    store->SetCollecting("CAT");
    store->SetCollecting("DOG");
    store->SetCollecting("RED");
    // Switching the language in mid-session makes the calls below run with Japanese as the current
    // one, after English has data of its own.
    game.current = CountryType::Japanese;
    store->SetCollecting("いぬ");
    store->SetCoin(99);
    store->ClearHint();
    AdVideoInfo& ad = store->GetAdVideoInfo();
    ad.todayAdCount = 4;
    ad.isFirstShowAd = false;
    store->SetAdVideoInfo(ad);
    store->SetTutorialStep(6, true);
    store->SetSoundSetting(false, true);
    store->SetCountryType(CountryType::Japanese, true);
    store->AddVisitedSelectLevel(2, true);
    store->SetCanKoreanSpecialTuto(true, true);
    store->SetCanChineseSpecialTuto(true, false);
    // A fixed date instead of the clock, since the saved bytes must not depend on the day the test
    // runs.
    store->SetCoinAdDateTime(*DateTime::FromCivil(2024, 3, 9, 18, 45, 30, 0, DateTimeKind::Local));
    store->Save().StageValue("userInfo.txt?tag=EnglishcollectingPaid", std::vector<std::string>{"Colors"});
    store->SaveUserInfoToCloud();
    // The first store is gone before the second starts, so the second has to work from what was
    // saved.
    store.reset();

    game.current = CountryType::English;
    store = StartStore(fs, game);
    CollectionDic coll = store->GetCollectingDic();
    // Replaces the whole Korean list and leaves the other languages as they were loaded, then
    // saves the full dictionary.
    coll[CountryType::Korean] = {{"동물", {"개"}}, {"old", {"x"}}};
    store->SaveColletingDic(coll);
    UserInfoDic records = store->GetUserInfoDic();
    // A new record, so everything but the coin count is at its default when saved.
    records[CountryType::Korean] = std::make_shared<UserInfo>();
    records[CountryType::Korean]->coin = 7;
    store->SaveUserInfo(records);
    store->SetUserMiscInfo(UserMiscInfo{2, true, CountryType::Korean, false, true, 5});
    store->SetVisitedSelectLevel(1, false);
}

// The list is compared as a whole, so a file too many or too few fails like a changed one. The
// damaged set ends with the same ad and collection digests as the empty folder, but with a
// different userInfo.txt.
struct Case {
    const char* legacy; // the legacy set in the folder at the first start, or ""
    // The digest of each file the session leaves, by name, then of the cloud's copies in order.
    std::vector<std::pair<std::string, std::string>> digests;
};

class SavedBytesTest : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P(SavedBytesTest, ASessionLeavesTheSameBytes) {
    LogCapture log;
    MemoryFileSystem fs;
    TestGame game;
    const Case& c = GetParam();
    // An empty name means no legacy files: the session then starts on an empty folder.
    if (*c.legacy)
        for (const char* f : {"userInfo.bin", "collecting.bin", "adInfo.bin"})
            fs.Put(std::string("/data/") + f, ReadFixtureFile(std::string(c.legacy) + "/" + f));
    PlaySession(fs, game);

    std::vector<std::pair<std::string, std::string>> found;
    // The legacy .bin files are listed too, so a session that deleted one would fail.
    for (const std::string& path : fs.Paths())
        found.emplace_back(path, Hex(Fnv1a(fs.Text(path))));
    std::string cloud;
    // Key and text are joined in the cloud's own order, so a changed order alters the digest as
    // well.
    for (const auto& [key, json] : game.cloud)
        cloud += key + "\n" + json + "\n";
    found.emplace_back("cloud", Hex(Fnv1a(cloud)));
    // On a mismatch the message prints the found values in the form of the table below, one entry
    // per line.
    std::string table;
    for (const auto& [name, digest] : found)
        table += "{\"" + name + "\", \"" + digest + "\"},\n";
    EXPECT_EQ(found, c.digests) << table;
}

namespace {
// Taken before the store was split into its parts; a change to any of them is a change of the saves.
const Case kCases[] = {
    Case{"",
         {{"/data/adInfoName.txt", "e59b6e345feec6b0"},
          {"/data/adInfoName.txt.bak", "892bdc1661ecfe73"},
          {"/data/collection.txt", "4b3b4353a0918445"},
          {"/data/collection.txt.bak", "16046d178b7a87e3"},
          {"/data/migrateDone", "fe5649de1d44b693"},
          {"/data/prefs.json", "2a0fd0b632429316"},
          {"/data/prefs.json.bak", "86ae655570f9b190"},
          {"/data/userInfo.txt", "9030862c2825e6cb"},
          {"/data/userInfo.txt.bak", "1486984b49a91486"},
          {"cloud", "4b08adebbb34efa6"}}},
    Case{"full",
         {{"/data/adInfo.bin", "78c0e37283f7ed40"},
          {"/data/adInfoName.txt", "c7c3ea33a8c66103"},
          {"/data/adInfoName.txt.bak", "98a0b646b6b36169"},
          {"/data/collecting.bin", "e983e91d3b3cc83d"},
          {"/data/collection.txt", "c9297326c0852af0"},
          {"/data/collection.txt.bak", "3663003a96737d4a"},
          {"/data/migrateDone", "fe5649de1d44b693"},
          {"/data/prefs.json", "2a0fd0b632429316"},
          {"/data/prefs.json.bak", "86ae655570f9b190"},
          {"/data/userInfo.bin", "6b04f9af3bc5c54e"},
          {"/data/userInfo.txt", "c6ab5b08f1fdc070"},
          {"/data/userInfo.txt.bak", "f3841d661ebb1c35"},
          {"cloud", "798e34755210c319"}}},
    Case{"shared",
         {{"/data/adInfo.bin", "c0a165ebe1411171"},
          {"/data/adInfoName.txt", "6000341e3d6c08d8"},
          {"/data/adInfoName.txt.bak", "639363a9d63d0208"},
          {"/data/collecting.bin", "be82898630071a80"},
          {"/data/collection.txt", "c917192c8e1a9974"},
          {"/data/collection.txt.bak", "6f51fb4080f44a5f"},
          {"/data/migrateDone", "fe5649de1d44b693"},
          {"/data/prefs.json", "2a0fd0b632429316"},
          {"/data/prefs.json.bak", "86ae655570f9b190"},
          {"/data/userInfo.bin", "f0349fc045c3091d"},
          {"/data/userInfo.txt", "7fca53e4d8d2a70d"},
          {"/data/userInfo.txt.bak", "46569e835ba3288e"},
          {"cloud", "235285e6610d8f92"}}},
    Case{"damaged",
         {{"/data/adInfo.bin", "80a0934f855650a6"},
          {"/data/adInfoName.txt", "e59b6e345feec6b0"},
          {"/data/adInfoName.txt.bak", "892bdc1661ecfe73"},
          {"/data/collecting.bin", "668211ccfdabe84e"},
          {"/data/collection.txt", "4b3b4353a0918445"},
          {"/data/collection.txt.bak", "16046d178b7a87e3"},
          {"/data/migrateDone", "fe5649de1d44b693"},
          {"/data/prefs.json", "2a0fd0b632429316"},
          {"/data/prefs.json.bak", "86ae655570f9b190"},
          {"/data/userInfo.bin", "b310b91eb2012470"},
          {"/data/userInfo.txt", "f01ea904e3769b89"},
          {"/data/userInfo.txt.bak", "8ac165fa75400163"},
          {"cloud", "6170d49698b77572"}}},
};
} // namespace

// A test name may not be empty, so the case without legacy files is called "none".
INSTANTIATE_TEST_SUITE_P(Sets, SavedBytesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return *info.param.legacy ? info.param.legacy : "none"; });
