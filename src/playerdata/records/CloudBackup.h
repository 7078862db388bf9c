#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

class PlayerPrefsManager;

// Copies of the local records, collection, settings and dailies kept in the data folder before the cloud's
// replace them, so that a wrong answer to the sync question can be undone ("cloudBackup-<n>.json",
// written crash-safely, numbered upwards).
class CloudBackup {
public:
    // Whose data a backup holds: the device's, kept before the cloud's replaced it, or the cloud's, kept
    // before the device's was pushed over it.
    enum class Source { Device, Cloud };

    // Writes the store's current data as the next backup; its file name, or "" when the write failed.
    static std::string Write(PlayerPrefsManager& store);
    // Writes the cloud's texts ("UserInfo", "UserMiscInfo", "Collection", "Daily"; those it has) as the next
    // backup; its file name, or "" when the write failed.
    static std::string WriteCloud(PlayerPrefsManager& store, const std::map<std::string, std::string>& texts);
    // Whose data the backup `name` holds; nothing when it does not read.
    static std::optional<Source> SourceOf(PlayerPrefsManager& store, const std::string& name);
    // The backups of the store's data folder, oldest first.
    static std::vector<std::string> List(PlayerPrefsManager& store);
    // Puts the backup `name` back as the live data (records, collection, settings, dailies); a language the
    // backup does not carry keeps the device's data. False, with `why`, when it does not read.
    static bool Restore(PlayerPrefsManager& store, const std::string& name, std::string& why);
};
