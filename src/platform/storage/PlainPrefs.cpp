/*
 * Holds the preferences as a map of integers and strings, loaded once in the constructor and
 * written back as a whole document. Getters and setters work on the map alone; `dirty` records
 * that it differs from the last good write, and Flush does nothing without it. `failed` remembers
 * the outcome of the last attempted write.
 */
#include "platform/storage/PlainPrefs.h"

#include <limits>

PlainPrefs::PlainPrefs(FileSystem& fs, std::string dir, std::string fileName,
                       std::function<void(const std::string&, const std::string&)> onKeptAside)
    : store(fs, std::move(dir), JsonFileStore::Unreadable::Stop), fileName(std::move(fileName)) {
    // Set before Read, so that a file moved aside during this first load is reported too.
    store.SetOnKeptAside(std::move(onKeptAside));
    // The parameter of the same name has been moved from by now, hence the explicit member.
    auto doc = store.Read(this->fileName);
    if (!doc) return;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer()) {
            auto n = v.get<int64_t>();
            // A number such as 3000000000 is left out rather than wrapped into an int. Flush
            // writes only what is in `values`, so entries skipped here are gone from the file
            // after the next write.
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                values[it.key()] = static_cast<int>(n);
        } else if (v.is_string()) {
            values[it.key()] = v.get<std::string>();
        }
    }
}

bool PlainPrefs::HasKey(const std::string& key) const { return values.count(key) != 0; }

bool PlainPrefs::HasInt(const std::string& key) const {
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<int>(it->second);
}

bool PlainPrefs::HasString(const std::string& key) const {
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<std::string>(it->second);
}

int PlainPrefs::GetInt(const std::string& key, int def) const {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<int>(it->second)) return def;
    return std::get<int>(it->second);
}

void PlainPrefs::SetInt(const std::string& key, int value) {
    auto it = values.find(key);
    // Storing an equal value does not cause a write. The kind counts too: 5 and "5" differ.
    if (it != values.end() && it->second == std::variant<int, std::string>(value)) return;
    values[key] = value;
    dirty = true;
}

std::string PlainPrefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return def;
    return std::get<std::string>(it->second);
}

void PlainPrefs::SetString(const std::string& key, const std::string& value) {
    auto it = values.find(key);
    if (it != values.end() && it->second == std::variant<int, std::string>(value)) return;
    values[key] = value;
    dirty = true;
}

void PlainPrefs::DeleteKey(const std::string& key) {
    if (values.erase(key)) dirty = true;
}

bool PlainPrefs::Flush() {
    if (!dirty) return true;
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values) {
        if (std::holds_alternative<int>(v))
            doc[k] = std::get<int>(v);
        else
            doc[k] = std::get<std::string>(v);
    }
    // On failure `dirty` stays set, so the next Flush tries again with the whole map.
    failed = !store.Write(fileName, doc);
    if (failed) return false;
    dirty = false;
    return true;
}

bool PlainPrefs::DeleteAll() {
    values.clear();
    // Set even if the map was already empty, so that Flush really writes an empty document.
    dirty = true;
    return Flush();
}
