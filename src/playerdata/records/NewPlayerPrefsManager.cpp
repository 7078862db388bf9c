#include "playerdata/records/NewPlayerPrefsManager.h"

#include "platform/log/Log.h"
#include "playerdata/records/UnusableValue.h"

NewPlayerPrefsManager::NewPlayerPrefsManager(LegacyFiles& legacy, SaveFacility& save, SaveWatch& watch,
                                             const PlayerPrefsEnv& env)
    : save(save), legacy(legacy), progress(save, watch, env), collection(save, watch, env),
      counters(save, watch), daily(save, watch, env),
      migration(save, watch, legacy, progress, collection, counters, env) {}

void NewPlayerPrefsManager::Start() {
    // Every file is read before anything is written: one the system will not read throws StorageError
    // here, with the folder as it was.
    for (const std::string& file : {migrateDoneName, userInfoName, collectionName, adinfoName, dailyName})
        save.Exists(file);
    bool flagThere = save.Exists(migrateDoneName);
    auto done = flagThere ? save.Load<bool>(migrateDoneName) : std::nullopt;
    // Migrating again only loads what is there; the odd flag is kept for a look.
    if (flagThere && !done) UnusableValue::KeepAside(save, migrateDoneName, "flag", "not true or false");
    if (done.value_or(false) && save.Exists(userInfoName) && save.Exists(collectionName) &&
        save.Exists(adinfoName)) {
        migratedAtStart = true;
        LoadCaches();
    } else {
        Log::Info("[QZ] MIGRATE~~");
        migration.Run();
    }
    // Dailies are newer than every legacy form: no migration has any, and an older install has no file.
    daily.Load();
    // The migration splits shared records before writing; this stays for records handed in any other way.
    if (migration.SplitSharedRecords(progress.Records())) progress.Save(progress.Records());
}

void NewPlayerPrefsManager::LoadCaches() {
    Log::Info("LOAD CACHES~~");
    counters.Load([this] { return legacy.Counters(); });
    bool recordsDefaulted = progress.Load();
    bool collectionDefaulted = collection.Load();
    if (recordsDefaulted || collectionDefaulted) {
        // Write the defaults back so every tag exists from now on.
        progress.Save(progress.Records());
        collection.Save(collection.Collection());
    }
}
