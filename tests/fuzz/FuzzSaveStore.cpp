// libFuzzer target: the whole player store started on a data folder of fuzzed files: load or migration,
// the defaults for what does not read, the write-back and the repair of records an older version left
// shared between languages; then a change, and a second start that must find it. The input is the
// folder's files in this order, separated by lines "===" (files past the last separator are absent):
// userInfo.txt, collection.txt, adInfoName.txt, prefs.json, migrateDone, then the legacy userInfo.bin,
// collecting.bin and adInfo.bin; an empty one is absent too (as before the first start of a version
// with save files). A JSON object in a save file is sealed with its correct check value (see
// fuzz::Sealed); anything else is written as it is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "MemoryFileSystem.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
const std::string kData = "/data";
constexpr const char* kFiles[] = {"userInfo.txt", "collection.txt", "adInfoName.txt", "prefs.json",
                                  "migrateDone",  "userInfo.bin",   "collecting.bin", "adInfo.bin"};
constexpr size_t kSealed = 5; // the JSON files come first

Settings Keys() {
    return Settings::FromJson({{"storage",
                                {{"secureKeys", {"Key1abcd", "Key2abcd", "Key3abcd", "Key4abcd", "Key5abcd"}},
                                 {"securePrivateKey", "fuzz-private-key"}}}});
}

std::vector<Category> Catalogue(CountryType ct) {
    switch (ct) {
    case CountryType::English:
        return {{"Animals", {"CAT", "DOG", "HORSE"}}, {"Fruits", {"APPLE", "PEAR"}}, {"Colours", {"RED"}}};
    case CountryType::Korean:
        return {{"동물", {"고양이", "개"}}};
    default:
        return {{"Animals", {"CAT"}}};
    }
}

PlayerPrefsEnv Env() {
    PlayerPrefsEnv env;
    env.currentCountry = [] { return CountryType::English; };
    env.stageCount = [](CountryType) { return 12; };
    env.catalogue = Catalogue;
    env.now = [] { return *DateTime::FromCivil(2026, 12, 26, 12, 0, 0, 0, DateTimeKind::Local); };
    env.culture = [] { return std::string("en_US"); };
    env.cloudSave = [](std::string_view, std::string_view) {};
    env.notice = [](StoreNotice, const std::string&) {};
    return env;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Settings settings = Keys();
    const auto files =
        fuzz::Files(std::string_view(reinterpret_cast<const char*>(data), size), std::size(kFiles));
    MemoryFileSystem fs;
    for (size_t i = 0; i < std::size(kFiles); ++i)
        if (files[i] && !files[i]->empty())
            fs.Put(kData + "/" + kFiles[i], i < kSealed ? fuzz::Sealed(*files[i]) : std::string(*files[i]));

    bool coinSaved = false;
    {
        PlayerPrefsManager store(fs, kData, settings, Env());
        store.GetCoin();
        store.GetLastStageLevel();
        store.GetHint();
        store.GetAllClear();
        store.GetCollecting();
        store.GetCollectingDoneIdx("CAT");
        store.GetAdVideoInfo();
        store.GetTutorialStep();
        store.GetCountryType();
        store.GetCoinAdDateTime();
        for (const auto& [ct, u] : store.GetUserInfoDic())
            if (u && u->hintInfo) (void)u->hintInfo->size();
        store.SetCollecting("DOG");
        store.SetHint(3, 0, 1);
        coinSaved = store.SetCoin(123);
        store.VerifyFiles();
    }
    // The next start finds what the last one saved.
    PlayerPrefsManager again(fs, kData, settings, Env());
    if (coinSaved && again.GetCoin() != 123) __builtin_trap();
    return 0;
}
