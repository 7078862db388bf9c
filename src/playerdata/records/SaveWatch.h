#pragma once
#include <string>

#include "platform/storage/PlainPrefs.h"
#include "platform/storage/SaveFacility.h"
#include "playerdata/records/PlayerPrefsEnv.h"

// Whether what the store wrote reached the disk: retries what the disk refused and tells the player once
// while data is held only in memory.
class SaveWatch {
public:
    // Watches the save files of `save` and the preferences of `prefs`; tells the player through `env`.
    SaveWatch(SaveFacility& save, PlainPrefs& prefs, const PlayerPrefsEnv& env);

    // After every write: retries what the disk refused before, and tells the player once (SaveFailed)
    // when data is held only in memory; told again only after all of it reached the disk meanwhile.
    void CheckSaved();
    // True while data that never reached the disk is held in memory.
    bool HasUnsaved() const;
    // Writes everything still unsaved; true when nothing is left (the last chance when quitting).
    bool RetryUnsaved();
    // The plain words for why a write failed, from its error code.
    static std::string SaveFailReason(int err);
    // The plain words for why the data held in memory is not on disk (the last failed write's reason).
    std::string UnsavedReason() const;

    // Writes the preferences (a refusal is logged), then CheckSaved.
    void FlushPrefs();
    // Writes the preferences along with a file's save, whose result the caller reports, then CheckSaved.
    void FlushWithFile();

private:
    SaveFacility& save;
    PlainPrefs& prefs;
    const PlayerPrefsEnv& env;
    bool told = false;
};
