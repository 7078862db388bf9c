#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A settings file the game cannot use (not there when shipped, unreadable, not JSON, a member of the
// wrong type, a user file changing the storage keys); the message names the file and what is wrong.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's configuration: the shipped defaults of content/settings.json, with a user file in the XDG
// config folder laid over them (members of the user file replace those they name).
class Settings {
public:
    // Reads the shipped file and then the user file (which may be missing); throws SettingsError when
    // either cannot be used, so a broken file never passes for the defaults.
    static Settings Load(const std::string& shippedPath, const std::string& userPath);
    // "$XDG_CONFIG_HOME/brimvale/settings.json", else "~/.config/brimvale/settings.json"; empty when
    // neither variable is set.
    static std::string UserSettingsPath();
    // Settings from a JSON text (tests and tools), unchecked.
    static Settings FromJson(const nlohmann::json& root);
    // What is wrong with `doc` as a settings file: the first member the game reads that has another type
    // than it expects ("/ads/appKey is a number, not a string"), empty when nothing is.
    static std::string CheckTypes(const nlohmann::json& doc);

    // The string at a JSON pointer such as "/storage/securePrivateKey", else `def`.
    std::string GetString(std::string_view pointer, const std::string& def = "") const;
    // The array of strings at a JSON pointer; empty when absent or of another shape.
    std::vector<std::string> GetStringList(std::string_view pointer) const;
    // The five secret keys of the tamper-evident preferences.
    std::vector<std::string> SecureKeys() const { return GetStringList("/storage/secureKeys"); }
    // The private key of the tamper-evident preferences.
    std::string SecurePrivateKey() const { return GetString("/storage/securePrivateKey"); }
    // True when the secure keys are five 8-character alphanumeric strings and the private key is set.
    bool HasValidSecureKeys() const;
    // The merged settings document.
    const nlohmann::json& Root() const { return root; }

    // The largest settings file read.
    static constexpr size_t kMaxBytes = 1u << 20;

private:
    nlohmann::json root = nlohmann::json::object();
};
