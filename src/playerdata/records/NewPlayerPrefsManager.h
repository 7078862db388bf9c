#pragma once
#include <string>

#include "platform/storage/SaveFacility.h"
#include "playerdata/records/AdVideoInfo.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/LegacyFiles.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/SaveWatch.h"
#include "playerdata/records/UserInfo.h"

// Holds the in-memory copies of the file-kept player data (records, collection, counters), loads them at
// start-up (or migrates the legacy files) and writes every change straight back.
class NewPlayerPrefsManager {
public:
    // Works through `save`, with `watch` after every write; `legacy` supplies the legacy data while
    // starting.
    NewPlayerPrefsManager(LegacyFiles& legacy, SaveFacility& save, SaveWatch& watch,
                          const PlayerPrefsEnv& env);

    const std::string userInfoName = "userInfo.txt";
    const std::string collectionName = "collection.txt";
    const std::string adinfoName = "adInfoName.txt";
    const std::string migrateDoneName = "migrateDone";

    UserInfoDic userDicCache;
    CollectionDic collectDicCache;
    AdVideoInfo adVideoCache;
    bool isInit = false;

    // True when this start found "migrateDone" true and the three files there, and took the normal load.
    bool IsMigrated() const { return migratedAtStart; }
    // Start-up: the normal load when the store is complete and migrated, else the migration; then ready.
    void InitNewPlayerPrefsManager();
    // The normal load, with defaults for missing entries written back.
    void LoadCaches();
    // Carries the legacy data over into whichever current files are missing, then sets "migrateDone".
    void MigratePlayerPrefs();

    // Makes `dic` the live records, writes every language's tag, hands the cloud a copy, flushes the
    // preferences; false when the file could not be written.
    bool SaveUserInfoDic(const UserInfoDic& dic);
    // Makes `dic` the live collection, writes every non-empty language list, hands the cloud a copy,
    // flushes the preferences; false when the file could not be written.
    bool SaveCollectionDic(const CollectionDic& dic);
    // Writes the counters file; false when it could not be written.
    bool SaveAdVideoInfo(const AdVideoInfo& info);

    // Five fresh default records (200 coins, level (0, 0), no hints).
    static UserInfoDic DefaultUserInfoDic();
    // Every language's catalogue categories (those of `env`) with no words.
    static CollectionDic DefaultCollectionDic(const PlayerPrefsEnv& env);

    // Lines every language's list up with its catalogue (see CollectionAlign); true when one changed.
    bool AlignCollection(CollectionDic& dic) const;

    // Splits records an earlier version left sharing one object (the Korean and English entries): Korean
    // keeps the shared values, English and a sharing Japanese are limited to their stage counts, sharing
    // Chinese languages get defaults. Changes `dic` only; true when it was shared.
    bool SplitSharedRecords(UserInfoDic& dic) const;

    // The save tag of a language's record.
    static std::string UserInfoTag(CountryType ct);
    // The save tag of a language's collection list.
    static std::string CollectionTag(CountryType ct);
    // The save tag, in the records' file, of the categories of a language whose reward is stored.
    static std::string CollectingPaidTag(CountryType ct);

private:
    // True when a default was used or a record changed. `repairSharing` (a migration running again) first
    // splits the sharing an interrupted migration wrote and fits records past the content instead of
    // setting them aside.
    bool LoadUserInfoFromFile(bool repairSharing = false);
    // A value of `file` that reads but cannot be used: the file is kept aside, the default stands in.
    void Damaged(const std::string& file, const std::string& what, const std::string& why);
    // The stage count the records of `ct` are checked against.
    int64_t StagesOf(CountryType ct) const;
    bool LoadCollectionFromFile(); // true when a default was used
    void LoadAdVideoInfoFromFile();
    // Splits live records loaded from a file that an interrupted migration wrote while the legacy records
    // still shared one object; true when it did.
    bool RepairWrittenSharing();

    bool migratedAtStart = false;
    LegacyFiles& legacy;
    SaveFacility& save;
    SaveWatch& watch;
    const PlayerPrefsEnv& env;
};
