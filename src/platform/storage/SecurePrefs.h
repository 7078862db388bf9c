#pragma once
#include <string>
#include <vector>

#include "platform/storage/PlainPrefs.h"

// Tamper-evident preferences over the plain store: each value sits beside "<key>.check", an
// HMAC-SHA256 of its kind, key and value under the private key and the five secret keys. A value whose
// check is missing or wrong reads as the caller's default, silently.
class SecurePrefs {
public:
    // Keeps its values in `prefs`; `privateKey` is the store's own secret.
    SecurePrefs(PlainPrefs& prefs, std::string privateKey);

    // Sets the secret keys mixed into every check value (the player store gives five).
    void SetSecretKeys(std::vector<std::string> keys);
    // Stores an integer and its check value (in memory until the plain store is flushed).
    void SetInt(const std::string& key, int value);
    // The verified integer under `key`, else `def`.
    int GetInt(const std::string& key, int def) const;
    // Stores a string and its check value.
    void SetString(const std::string& key, const std::string& value);
    // The verified string under `key`, else `def`.
    std::string GetString(const std::string& key, const std::string& def) const;
    // True when `key` holds a value whose check verifies.
    bool HasKey(const std::string& key) const;
    // The plain store underneath (for flushing).
    PlainPrefs& Plain() { return prefs; }

private:
    std::string Check(char kind, const std::string& key, const std::string& value) const;
    bool Verified(char kind, const std::string& key, const std::string& value) const;

    PlainPrefs& prefs;
    std::string privateKey;
    std::vector<std::string> secretKeys;
};
