#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/storage/JsonFileStore.h"

// The plain key-value preference store: one JSON file in the data folder, changed in memory and written
// crash-safely on Flush.
class PlainPrefs {
public:
    // Reads "<dir>/<fileName>" (or its backup) through `fs`; a missing or damaged file means no keys, one
    // the system cannot read throws StorageError. `onKeptAside` hears a damaged file moved aside.
    PlainPrefs(FileSystem& fs, std::string dir, std::string fileName = "prefs.json",
               std::function<void(const std::string& file, const std::string& why)> onKeptAside = {});

    // True when `key` holds a value of either kind.
    bool HasKey(const std::string& key) const;
    // True when `key` holds an integer.
    bool HasInt(const std::string& key) const;
    // True when `key` holds a string.
    bool HasString(const std::string& key) const;
    // The integer under `key`, or `def` when absent or not an integer.
    int GetInt(const std::string& key, int def = 0) const;
    // Stores an integer under `key` (in memory until Flush).
    void SetInt(const std::string& key, int value);
    // The string under `key`, or `def` when absent or not a string.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    // Stores a string under `key` (in memory until Flush).
    void SetString(const std::string& key, const std::string& value);
    // Removes `key` (in memory until Flush).
    void DeleteKey(const std::string& key);
    // Writes the keys to disk when anything changed since the last good write; false when that failed
    // (the keys stay in memory and the next Flush writes them).
    bool Flush();
    // True while changes are held that a write failed to put on disk.
    bool HasUnsaved() const { return failed; }
    // The error code of the last write that failed; 0 once one went through.
    int LastError() const { return store.LastWriteError(); }
    // The copies of the preference file on disk (the file and its backup) that are unreadable or fail
    // their check; reads only.
    std::vector<JsonFileStore::Problem> Verify() { return store.Verify(fileName); }
    // Removes every key, on disk at once; false when the write failed.
    bool DeleteAll();

private:
    JsonFileStore store;
    std::string fileName;
    std::map<std::string, std::variant<int, std::string>> values;
    bool dirty = false;
    bool failed = false;
};
