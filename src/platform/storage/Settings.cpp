/*
 * Builds the game's configuration from a shipped JSON file and an optional user file. Each file is
 * read under a size cap, parsed and compared with a table of expected types before the user's
 * members are merged over the shipped ones. Problems in either file end in a SettingsError that
 * names it. The getters are lenient instead: a member that is absent or of another type gives the
 * default or an empty list.
 */
#include "platform/storage/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/storage/JsonText.h"
#include "platform/storage/RegularFile.h"

namespace {
// The shapes a member can be required to have; a new one needs a case in both KindName and Fits.
enum class Kind { Object, String, StringList, Number, Boolean, ObjectOfStrings };

// Every member the game reads from its settings, with the type it reads. A member may be missing (the
// reader has a default for it); one that is there must have this type.
struct Member {
    // A JSON pointer from the root: "/ads/appKey" is the member appKey inside the object ads.
    const char* pointer;
    Kind kind;
};
// Parents stand before their children, so a file with "ads": 5 is reported as "/ads is a number,
// not an object".
constexpr Member kMembers[] = {
    {"/storage", Kind::Object},
    {"/storage/secureKeys", Kind::StringList},
    {"/storage/securePrivateKey", Kind::String},
    {"/storeLinks", Kind::Object},
    {"/storeLinks/androidPackage", Kind::String},
    {"/storeLinks/android", Kind::String},
    {"/storeLinks/ios", Kind::String},
    {"/storeLinks/quizlarkAndroid", Kind::String},
    {"/storeLinks/quizlarkIos", Kind::String},
    {"/storeLinks/quizlarkDesktop", Kind::String},
    {"/storeLinks/reviewDesktop", Kind::String},
    {"/feedbackAddress", Kind::String},
    {"/endpoints", Kind::Object},
    {"/endpoints/crossPromotion", Kind::ObjectOfStrings},
    {"/endpoints/caFile", Kind::String},
    {"/links", Kind::Object},
    {"/links/storeHosts", Kind::StringList},
    {"/ads", Kind::Object},
    {"/ads/appKey", Kind::String},
    {"/ads/houseVideoSeconds", Kind::Number},
    {"/ads/dailyCapPerPlacement", Kind::Number},
    {"/ads/pacingSeconds", Kind::Number},
    {"/ads/loadSeconds", Kind::Number},
    {"/videoPlayers", Kind::Object},
    {"/videoPlayers/sound", Kind::Boolean},
    {"/notifications", Kind::Object},
    {"/notifications/pushServiceId", Kind::String},
    {"/cloud", Kind::Object},
    {"/cloud/folder", Kind::String},
    {"/cloud/redis", Kind::Object},
    {"/cloud/redis/address", Kind::String},
    {"/cloud/redis/playerId", Kind::String},
    {"/cloud/redis/caFile", Kind::String},
    {"/cloud/redis/passwordFile", Kind::String},
    {"/cloud/redis/tls", Kind::Boolean},
};

// Worded to follow "not" in the message of CheckTypes.
const char* KindName(Kind k) {
    switch (k) {
    case Kind::Object:
        return "an object";
    case Kind::String:
        return "a string";
    case Kind::StringList:
        return "a list of strings";
    case Kind::Number:
        return "a number";
    case Kind::Boolean:
        return "true or false";
    case Kind::ObjectOfStrings:
        return "an object of strings";
    }
    return "";
}

// Looks at the outer type only: [1] where strings are wanted reads "is a list, not a list of
// strings".
std::string TypeOf(const nlohmann::json& v) {
    if (v.is_string()) return "a string";
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "true or false";
    if (v.is_array()) return "a list";
    if (v.is_null()) return "null";
    return "an object";
}

bool Fits(const nlohmann::json& v, Kind k) {
    // Iterating a JSON object yields its values, so this serves lists and objects alike; an empty
    // one passes.
    auto allStrings = [](const nlohmann::json& c) {
        for (const auto& e : c)
            if (!e.is_string()) return false;
        return true;
    };
    switch (k) {
    case Kind::Object:
        return v.is_object();
    case Kind::String:
        return v.is_string();
    case Kind::StringList:
        return v.is_array() && allStrings(v);
    case Kind::Number:
        return v.is_number();
    case Kind::Boolean:
        return v.is_boolean();
    case Kind::ObjectOfStrings:
        return v.is_object() && allStrings(v);
    }
    return false;
}

// Never returns, so callers can use a value right after the check that guards it.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw SettingsError("settings file " + path + ": " + what);
}

// The document of a settings file; nothing when `mayBeMissing` and there is no file.
std::optional<nlohmann::json> ReadSettingsFile(const std::string& path, bool mayBeMissing) {
    std::string text;
    int rc = RegularFile::Read(path, text, Settings::kMaxBytes);
    // Only a file that is not there is forgiven; a user file that exists but cannot be read still
    // fails.
    if (rc == ENOENT && mayBeMissing) return std::nullopt;
    if (rc != 0) Fail(path, RegularFile::Why(rc, Settings::kMaxBytes));
    JsonText::Failure failure;
    auto doc = JsonText::Parse(text, &failure, {Settings::kMaxBytes, 32});
    if (!doc) Fail(path, failure.why);
    if (!doc->is_object()) Fail(path, "not a JSON object");
    if (std::string wrong = Settings::CheckTypes(*doc); !wrong.empty()) Fail(path, wrong);
    return doc;
}
} // namespace

// Walks the table and stops at the first mismatch, so a file with several errors reports one at a
// time. Members outside the table are ignored.
std::string Settings::CheckTypes(const nlohmann::json& doc) {
    for (const Member& m : kMembers) {
        const nlohmann::json::json_pointer p(m.pointer);
        // A member under a parent of the wrong type was named with its parent already.
        bool present = false;
        try {
            present = doc.contains(p);
        } catch (const nlohmann::json::exception&) {
        }
        if (!present) continue;
        const nlohmann::json& v = doc.at(p);
        // The user file's null takes a member out (the shipped default stays out too).
        if (v.is_null()) continue;
        if (!Fits(v, m.kind))
            return std::string(m.pointer) + " is " + TypeOf(v) + ", not " + KindName(m.kind);
    }
    return {};
}

Settings Settings::Load(const std::string& shippedPath, const std::string& userPath) {
    Settings s;
    // Dereferencing is sound here: with false, a missing file throws instead of giving nothing.
    s.root = *ReadSettingsFile(shippedPath, false);
    // The type check accepts a key list of any length, so count and characters are checked here,
    // before the user file is looked at.
    if (!s.HasValidSecureKeys())
        Fail(shippedPath,
             "/storage needs five 8-character secureKeys (letters and digits) and a securePrivateKey");
    if (userPath.empty()) return s;
    auto user = ReadSettingsFile(userPath, true);
    if (!user) return s;
    // A copy, because the merge changes root in place. A user file that repeats the same /storage
    // values still passes the comparison below.
    const nlohmann::json storage = s.root["storage"];
    // Objects merge member by member, while lists and plain values are replaced whole:
    // {"ads":{"pacingSeconds":60}} changes that one number and leaves the shipped appKey alone.
    s.root.merge_patch(*user);
    // The keys sign the saved preferences: other keys would read the player's as missing.
    if (!s.root.contains("storage") || s.root["storage"] != storage)
        Fail(userPath, "may not change /storage (the keys of the saved preferences)");
    return s;
}

std::string Settings::UserSettingsPath() {
    // A variable that is set but empty counts as unset. Load takes an empty path to mean there is
    // no user file.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/brimvale/settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/brimvale/settings.json";
    return {};
}

Settings Settings::FromJson(const nlohmann::json& root) {
    Settings s;
    // Anything but an object is dropped, leaving the empty default, so the getters fall back as
    // they do for missing members.
    if (root.is_object()) s.root = root;
    return s;
}

std::string Settings::GetString(std::string_view pointer, const std::string& def) const {
    // A malformed pointer, such as "ads" without its leading slash, throws while it is parsed; the
    // caller then gets the default.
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
            // One wrong element empties the whole result, so ["a", 1] gives no strings rather than
            // a shortened list.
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
        // Plain ranges rather than isalnum, whose answer depends on the locale: "aB3dE6g8" passes
        // and "ab-12345" does not.
        for (char c : k)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}
