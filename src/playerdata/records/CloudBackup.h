#pragma once
#include <string>
#include <vector>

class PlayerPrefsManager;

// Copies of the local records, collection and settings kept in the data folder before the cloud's
// replace them, so that a wrong answer to the sync question can be undone ("cloudBackup-<n>.json",
// written crash-safely, numbered upwards).
class CloudBackup {
public:
    // Writes the store's current data as the next backup; its file name, or "" when the write failed.
    static std::string Write(PlayerPrefsManager& store);
    // The backups of the store's data folder, oldest first.
    static std::vector<std::string> List(PlayerPrefsManager& store);
    // Puts the backup `name` back as the live data (records, collection, settings); false, with `why`,
    // when it does not read.
    static bool Restore(PlayerPrefsManager& store, const std::string& name, std::string& why);
};
