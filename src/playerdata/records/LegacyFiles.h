#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/FileSystem.h"
#include "platform/storage/JsonFileStore.h"
#include "playerdata/records/AdVideoInfo.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/UserInfo.h"

// The previous version's files in the data folder ("userInfo.bin", "collecting.bin", "adInfo.bin"), read
// through LegacyRecordReader for the migration. A file the system will not read stops the start with
// StorageError, so that what it holds can still be migrated later; one that reads but is no legacy save
// gives defaults.
class LegacyFiles {
public:
    // Reads the files of the folder `dir` through `fs`; catalogue and clock come from `env`.
    LegacyFiles(FileSystem& fs, std::string dir, const PlayerPrefsEnv& env);

    // The legacy records (read once until Forget; compensation records when the file is unreadable).
    UserInfoDic& Records();
    // The legacy collection (read once until Forget; defaults when missing or unreadable).
    CollectionDic& Collection();
    // The legacy counters, read anew (fresh defaults when missing or unreadable).
    AdVideoInfo Counters();
    // True when the legacy records file is there.
    bool RecordsExist();
    // Drops what was read, once the start no longer needs it.
    void Forget();

    // The legacy files there that do not read as a legacy save: name and why.
    std::vector<JsonFileStore::Problem> Problems();
    // The names of the legacy files there.
    std::vector<std::string> Present();
    // Deletes the legacy files (a refusal is logged).
    void Delete();

private:
    std::string PathOf(const std::string& name) const { return dir + "/" + name; }

    FileSystem& fs;
    const std::string dir;
    const PlayerPrefsEnv& env;
    std::optional<UserInfoDic> records;
    std::optional<CollectionDic> collection;
};
