// libFuzzer target: a backup of the data folder ("cloudBackup-<n>.json") as `brimvale-save restore`
// and the cloud question's undo find it: the player store lists it and restores from it, then writes a
// backup of what it holds, which must restore in turn. Each input is the backup file, first as found
// (the check value refuses almost all), then sealed with its correct check value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "MemoryFileSystem.h"
#include "playerdata/records/CloudBackup.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
const std::string kData = "/data";
const std::string kName = "cloudBackup-1.json";

Settings Keys() {
    return Settings::FromJson({{"storage",
                                {{"secureKeys", {"Key1abcd", "Key2abcd", "Key3abcd", "Key4abcd", "Key5abcd"}},
                                 {"securePrivateKey", "fuzz-private-key"}}}});
}

void Restore(const std::string& bytes) {
    static const Settings settings = Keys();
    MemoryFileSystem fs;
    PlayerPrefsEnv env;
    env.stageCount = [](CountryType) { return 12; };
    env.catalogue = [](CountryType ct) {
        return ct == CountryType::English
                   ? std::vector<Category>{{"Animals", {"CAT", "DOG"}}, {"Fruits", {"PEAR"}}}
                   : std::vector<Category>{};
    };
    PlayerPrefsManager store(fs, kData, settings, env);
    fs.Put(kData + "/" + kName, bytes);
    const auto listed = CloudBackup::List(store);
    if (listed.size() != 1 || listed[0] != kName) __builtin_trap();
    std::string why;
    if (!CloudBackup::Restore(store, kName, why)) return;
    for (const auto& [ct, u] : store.GetUserInfoDic())
        if (u && u->coin < 0) __builtin_trap();
    store.GetCoin();
    store.GetCollecting();
    // What was restored is the store's data now: a backup of it reads back.
    const std::string again = CloudBackup::Write(store);
    if (again.empty()) __builtin_trap();
    why.clear();
    if (!CloudBackup::Restore(store, again, why)) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    Restore(raw);
    if (const std::string sealed = fuzz::Sealed(raw); sealed != raw) Restore(sealed);
    return 0;
}
