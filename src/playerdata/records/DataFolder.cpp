/*
 * Brings up the stores of one data folder in the order they depend on each other and gives them a
 * shared way to report damaged files. A folder that cannot be created is logged and the set-up
 * goes on.
 */
#include "playerdata/records/DataFolder.h"

#include <cstring>

#include "platform/log/Log.h"
#include "playerdata/records/RecordLayouts.h"

DataFolder::DataFolder(FileSystem& fs, std::string dir, const Settings& settings, const PlayerPrefsEnv& env)
    : fs(fs), dir(std::move(dir)), env(env) {
    if (int rc = fs.MakeDirs(this->dir))
        Log::Info("[QZ] cannot create data folder " + this->dir + ": " + std::strerror(rc));

    // The callback holds `this`, so the object must stay where it was built.
    auto keptAside = [this](const std::string& file, const std::string& why) { TellDamaged(file, why); };
    plainPrefs = std::make_unique<PlainPrefs>(fs, this->dir, "prefs.json", keptAside);
    // Works on top of the plain store, which must therefore exist first and, by member order, is
    // destroyed later.
    securePrefs = std::make_unique<SecurePrefs>(*plainPrefs, settings.SecurePrivateKey());
    saveFacility = std::make_unique<SaveFacility>(fs, this->dir);
    saveFacility->SetOnKeptAside(keptAside);
    RegisterRecordLayouts(*saveFacility);

    if (!settings.HasValidSecureKeys()) Log::Info("[QZ] settings lack five 8-character secure keys");
    securePrefs->SetSecretKeys(settings.SecureKeys());
}

void DataFolder::TellDamaged(const std::string& file, const std::string& why) {
    if (damagedTold) return;
    damagedTold = true;
    env.Tell(StoreNotice::DamagedKept, file + " (" + why + ")");
}
