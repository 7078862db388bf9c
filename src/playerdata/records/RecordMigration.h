#pragma once
#include <string>

#include "platform/storage/SaveFacility.h"
#include "playerdata/records/AdCounterStore.h"
#include "playerdata/records/CollectionStore.h"
#include "playerdata/records/LegacyFiles.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/ProgressStore.h"
#include "playerdata/records/SaveWatch.h"
#include "playerdata/records/UserInfo.h"

// Carries the legacy files over into the current ones, and splits the records an earlier version left
// sharing one object.
class RecordMigration {
public:
    // Set true, last, once a migration is through.
    inline static const std::string kDoneFlag = "migrateDone";

    // Reads from `legacy` and writes through the three stores and `save`; stage counts come from `env`.
    RecordMigration(SaveFacility& save, SaveWatch& watch, LegacyFiles& legacy, ProgressStore& progress,
                    CollectionStore& collection, AdCounterStore& counters, const PlayerPrefsEnv& env);

    // Carries the legacy data over into whichever current files are missing (loading those there), then
    // sets the flag. Every file is read before the first write.
    void Run();

    // Splits records an earlier version left sharing one object (the Korean and English entries): Korean
    // keeps the shared values, English and a sharing Japanese are limited to their stage counts, sharing
    // Chinese languages get defaults. Changes `dic` only; true when it was shared.
    bool SplitSharedRecords(UserInfoDic& dic) const;

private:
    // Splits the live records `live`, loaded from a file that an interrupted migration wrote while the
    // legacy records still shared one object; true when it did.
    bool RepairWrittenSharing(UserInfoDic& live);

    SaveFacility& save;
    SaveWatch& watch;
    LegacyFiles& legacy;
    ProgressStore& progress;
    CollectionStore& collection;
    AdCounterStore& counters;
    const PlayerPrefsEnv& env;
};
