#include "platform/storage/Settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"

namespace {
bool ReadJson(const std::string& path, nlohmann::json& out) {
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Info("[settings] ignoring unreadable settings file " + path);
        return false;
    }
    out = std::move(doc);
    return true;
}
} // namespace

Settings Settings::Load(const std::string& shippedPath, const std::string& userPath) {
    Settings s;
    nlohmann::json shipped;
    if (ReadJson(shippedPath, shipped))
        s.root = std::move(shipped);
    else
        Log::Info("[settings] shipped settings not found at " + shippedPath);
    nlohmann::json user;
    if (ReadJson(userPath, user)) s.root.merge_patch(user);
    return s;
}

std::string Settings::UserSettingsPath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/brimvale/settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/brimvale/settings.json";
    return {};
}

Settings Settings::FromJson(const nlohmann::json& root) {
    Settings s;
    if (root.is_object()) s.root = root;
    return s;
}

std::string Settings::GetString(std::string_view pointer, const std::string& def) const {
    try {
        nlohmann::json::json_pointer p{std::string(pointer)};
        if (!root.contains(p)) return def;
        const auto& v = root.at(p);
        return v.is_string() ? v.get<std::string>() : def;
    } catch (const nlohmann::json::exception&) {
        return def;
    }
}

std::vector<std::string> Settings::GetStringList(std::string_view pointer) const {
    std::vector<std::string> out;
    try {
        nlohmann::json::json_pointer p{std::string(pointer)};
        if (!root.contains(p)) return out;
        const auto& v = root.at(p);
        if (!v.is_array()) return out;
        for (const auto& e : v) {
            if (!e.is_string()) return {};
            out.push_back(e.get<std::string>());
        }
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    return out;
}

bool Settings::HasValidSecureKeys() const {
    auto keys = SecureKeys();
    if (keys.size() != 5 || SecurePrivateKey().empty()) return false;
    for (const auto& k : keys) {
        if (k.size() != 8) return false;
        for (char c : k)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}
