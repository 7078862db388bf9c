#pragma once
#include <string>

#include "platform/storage/SaveFacility.h"
#include "playerdata/records/AdCounterStore.h"
#include "playerdata/records/CollectionStore.h"
#include "playerdata/records/DailyStore.h"
#include "playerdata/records/LegacyFiles.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/ProgressStore.h"
#include "playerdata/records/RecordMigration.h"
#include "playerdata/records/SaveWatch.h"

// The file-kept player data (records, collection, counters): holds their stores and starts them, with
// the normal load when the store is complete and migrated, else the migration.
class NewPlayerPrefsManager {
public:
    // Works through `save`, with `watch` after every write; `legacy` supplies the legacy data while
    // starting.
    NewPlayerPrefsManager(LegacyFiles& legacy, SaveFacility& save, SaveWatch& watch,
                          const PlayerPrefsEnv& env);

    const std::string userInfoName = ProgressStore::kFile;
    const std::string collectionName = CollectionStore::kFile;
    const std::string adinfoName = AdCounterStore::kFile;
    const std::string migrateDoneName = RecordMigration::kDoneFlag;
    const std::string dailyName = DailyStore::kFile;

    // Start-up: the normal load when "migrateDone" is true and the three files are there, else the
    // migration; then records still sharing one object are split and saved.
    void Start();
    // True when this start found "migrateDone" true and the three files there, and took the normal load.
    bool IsMigrated() const { return migratedAtStart; }

    // The progress records.
    ProgressStore& Progress() { return progress; }
    // The word collection.
    CollectionStore& Collection() { return collection; }
    // The rewarded-video counters.
    AdCounterStore& Counters() { return counters; }
    // The daily records.
    DailyStore& Daily() { return daily; }

    // The save tag, in the records' file, of the categories of a language whose reward is stored.
    static std::string CollectingPaidTag(CountryType ct) { return ProgressStore::PaidTag(ct); }

private:
    // The normal load, with defaults for missing entries written back.
    void LoadCaches();

    SaveFacility& save;
    LegacyFiles& legacy;
    ProgressStore progress;
    CollectionStore collection;
    AdCounterStore counters;
    DailyStore daily;
    RecordMigration migration;
    bool migratedAtStart = false;
};
