/*
 * Stores a keyed check string beside each value and computes it afresh on every read, so a value
 * altered without the keys is not accepted. Setters and readers must build the same message. The
 * secret keys therefore have to be set before the first value is stored or read: what was signed
 * under other keys no longer verifies.
 */
#include "platform/storage/SecurePrefs.h"

#include "platform/storage/Sha256.h"

namespace {
const std::string kCheckSuffix = ".check";

void AppendField(std::string& msg, const std::string& field) {
    // Length-prefixed so that no two (key, value) pairs give the same message.
    msg += std::to_string(field.size());
    // Key "ab" with value "c" gives "2:ab1:c", while "a" with "bc" gives "1:a2:bc".
    msg += ':';
    msg += field;
}
} // namespace

SecurePrefs::SecurePrefs(PlainPrefs& prefs, std::string privateKey)
    : prefs(prefs), privateKey(std::move(privateKey)) {}

void SecurePrefs::SetSecretKeys(std::vector<std::string> keys) { secretKeys = std::move(keys); }

std::string SecurePrefs::Check(char kind, const std::string& key, const std::string& value) const {
    std::string msg;
    for (const auto& k : secretKeys)
        AppendField(msg, k);
    // Keeps the integer 5 and the string "5" from sharing a check.
    msg += kind;
    AppendField(msg, key);
    AppendField(msg, value);
    return Sha256::HmacHex(privateKey, msg);
}

bool SecurePrefs::Verified(char kind, const std::string& key, const std::string& value) const {
    std::string stored = prefs.GetString(key + kCheckSuffix, "");
    std::string expected = Check(kind, key, value);
    // An empty expected check is refused, since a missing check also reads as "" and the two would
    // match.
    return !expected.empty() && Sha256::SameCheck(stored, expected);
}

void SecurePrefs::SetInt(const std::string& key, int value) {
    prefs.SetInt(key, value);
    prefs.SetString(key + kCheckSuffix, Check('i', key, std::to_string(value)));
}

int SecurePrefs::GetInt(const std::string& key, int def) const {
    if (!prefs.HasInt(key)) return def;
    int v = prefs.GetInt(key, def);
    return Verified('i', key, std::to_string(v)) ? v : def;
}

void SecurePrefs::SetString(const std::string& key, const std::string& value) {
    prefs.SetString(key, value);
    prefs.SetString(key + kCheckSuffix, Check('s', key, value));
}

std::string SecurePrefs::GetString(const std::string& key, const std::string& def) const {
    if (!prefs.HasString(key)) return def;
    std::string v = prefs.GetString(key, def);
    return Verified('s', key, v) ? v : def;
}

bool SecurePrefs::HasKey(const std::string& key) const {
    if (prefs.HasInt(key)) return Verified('i', key, std::to_string(prefs.GetInt(key, 0)));
    if (prefs.HasString(key)) return Verified('s', key, prefs.GetString(key, ""));
    return false;
}
