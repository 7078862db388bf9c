#pragma once
#include <memory>
#include <string>

#include "platform/storage/FileSystem.h"
#include "platform/storage/PlainPrefs.h"
#include "platform/storage/SaveFacility.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/storage/Settings.h"
#include "playerdata/records/PlayerPrefsEnv.h"

// The stores of the player's data folder: the plain and the tamper-evident preferences and the save
// files, made ready for the records. A file any of them keeps aside as damaged is told to the player once
// per run.
class DataFolder {
public:
    // Opens (and creates) the folder `dir`; the secret keys come from `settings`.
    DataFolder(FileSystem& fs, std::string dir, const Settings& settings, const PlayerPrefsEnv& env);
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The file system the folder is reached through.
    FileSystem& Files() { return fs; }
    // The folder.
    const std::string& Dir() const { return dir; }
    // The plain preference store.
    PlainPrefs& Prefs() { return *plainPrefs; }
    // The tamper-evident preference store.
    SecurePrefs& Secure() { return *securePrefs; }
    // The save files.
    SaveFacility& Save() { return *saveFacility; }

private:
    void TellDamaged(const std::string& file, const std::string& why);

    FileSystem& fs;
    const std::string dir;
    const PlayerPrefsEnv& env;
    bool damagedTold = false;
    std::unique_ptr<PlainPrefs> plainPrefs;
    std::unique_ptr<SecurePrefs> securePrefs;
    std::unique_ptr<SaveFacility> saveFacility;
};
