#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The game's configuration: the shipped defaults of content/settings.json, with a user file in the XDG
// config folder laid over them (members of the user file replace those they name).
class Settings {
public:
    // Reads the shipped file and then the user file; either may be missing (logged when unreadable).
    static Settings Load(const std::string& shippedPath, const std::string& userPath);
    // "$XDG_CONFIG_HOME/brimvale/settings.json", else "~/.config/brimvale/settings.json"; empty when
    // neither variable is set.
    static std::string UserSettingsPath();
    // Settings from a JSON text (tests and tools).
    static Settings FromJson(const nlohmann::json& root);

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

private:
    nlohmann::json root = nlohmann::json::object();
};
