#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/storage/DateTime.h"
#include "platform/storage/JsonFileStore.h"
#include "platform/storage/RecordLayout.h"
#include "platform/storage/SaveIdentifier.h"

// Tagged values in files ("file?tag=tag"): each file is one JSON object with one member per tag; records
// are objects whose members follow their registered layout. Files are read once and cached; a save
// rewrites the whole file crash-safely. A file that is there but cannot be read throws StorageError at
// its first use.
class SaveFacility {
public:
    // Keeps its files in `dir` through `fs`.
    SaveFacility(FileSystem& fs, std::string dir);

    // Registers the stored layout of record type T; a type is registered once, before its first use.
    template <class T> void RegisterRecord(RecordLayout<T> layout) {
        layouts[std::type_index(typeid(T))] = std::make_shared<RecordLayout<T>>(std::move(layout));
    }

    // Writes `value` under `id`, replacing what was there; false when the file could not be written.
    template <class T> bool Save(std::string_view id, const T& value) {
        SaveIdentifier sid = SaveIdentifier::Parse(id);
        Stage(sid, Encode(value));
        return Commit(sid.file);
    }
    // Changes `id` in memory only; Commit writes its file. Lets a caller write many tags in one write.
    template <class T> void StageValue(std::string_view id, const T& value) {
        Stage(SaveIdentifier::Parse(id), Encode(value));
    }
    // Removes `id` in memory only; Commit writes its file.
    void StageRemoval(std::string_view id);
    // Writes the file as it stands in memory; false when it could not be written. A file whose write
    // failed stays in memory as unsaved, and every later write that goes through retries it.
    bool Commit(const std::string& file);
    // Writes the unsaved files again; true when none is left unsaved.
    bool RetryUnsaved();
    // True while a file holds changes that never reached the disk.
    bool HasUnsaved() const { return !unsaved.empty(); }
    // The error code of the last write that failed; 0 once one went through.
    int LastError() const { return store.LastWriteError(); }

    // The value under `id`; nothing when the file or tag is missing or does not hold a T.
    template <class T> std::optional<T> Load(std::string_view id) {
        SaveIdentifier sid = SaveIdentifier::Parse(id);
        const nlohmann::ordered_json& doc = Document(sid.file);
        auto it = doc.find(sid.Member());
        if (it == doc.end()) return std::nullopt;
        T out{};
        if (!Decode(*it, out)) return std::nullopt;
        return out;
    }
    // The list under `id`; nothing when missing or malformed.
    template <class T> std::optional<std::vector<T>> LoadList(std::string_view id) {
        return Load<std::vector<T>>(id);
    }
    // True when the file exists (with a tag: and holds that tag).
    bool Exists(std::string_view id);
    // The copies of `file` on disk (the file and its backup) that are unreadable or fail their check; reads
    // only, whatever is cached.
    std::vector<JsonFileStore::Problem> Verify(const std::string& file) { return store.Verify(file); }
    // Moves the copy on disk that `file` was read from aside as a torn file is ("<name>.corrupt-<time>"),
    // once per load: for a value that parsed but cannot be used. Its other values stay in memory and go
    // back to disk with the next save. False when nothing could be moved.
    bool KeepAside(const std::string& file, const std::string& why);
    // Hears every file moved aside, torn or kept.
    void SetOnKeptAside(std::function<void(const std::string& file, const std::string& why)> fn) {
        store.SetOnKeptAside(std::move(fn));
    }
    // The folder of the files.
    const std::string& Dir() const { return store.Dir(); }

    // The stored form of a value of a supported type (see Decode).
    template <class T> nlohmann::ordered_json Encode(const T& v) const;
    // Reads a stored form back into `out`: bool, integers, enums, strings, DateTime, vectors, optionals
    // (null when absent) and registered records; false on any mismatch.
    template <class T> bool Decode(const nlohmann::ordered_json& j, T& out) const;

private:
    template <class T> struct IsVector : std::false_type {};
    template <class T> struct IsVector<std::vector<T>> : std::true_type {};
    template <class T> struct IsOptional : std::false_type {};
    template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

    template <class T> const RecordLayout<T>& LayoutOf() const;
    void Stage(const SaveIdentifier& sid, nlohmann::ordered_json value);
    nlohmann::ordered_json& Document(const std::string& file);

    JsonFileStore store;
    std::map<std::type_index, std::shared_ptr<void>> layouts;
    std::map<std::string, nlohmann::ordered_json> cache;
    std::map<std::string, bool> present;
    std::map<std::string, std::string> source; // the copy on disk each cached file was read from
    // In the order they first failed, so a marker written last ("migrateDone") is retried last.
    std::vector<std::string> unsaved;
};

template <class T>
template <class M>
RecordLayout<T>& RecordLayout<T>::Member(std::string name, M T::*field) {
    fields.push_back(Field{
        std::move(name),
        [field](const T& rec, const SaveFacility& f) { return f.Encode(rec.*field); },
        [field](const nlohmann::ordered_json& j, T& rec, const SaveFacility& f) {
            return f.Decode(j, rec.*field);
        },
    });
    return *this;
}

template <class T> const RecordLayout<T>& SaveFacility::LayoutOf() const {
    auto it = layouts.find(std::type_index(typeid(T)));
    if (it == layouts.end())
        throw std::logic_error(std::string("record type not registered: ") + typeid(T).name());
    return *static_cast<const RecordLayout<T>*>(it->second.get());
}

template <class T> nlohmann::ordered_json SaveFacility::Encode(const T& v) const {
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return v.ToIso8601();
    } else if constexpr (IsOptional<T>::value) {
        return v ? Encode(*v) : nlohmann::ordered_json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::ordered_json arr = nlohmann::ordered_json::array();
        for (const auto& e : v)
            arr.push_back(Encode(e));
        return arr;
    } else {
        nlohmann::ordered_json obj = nlohmann::ordered_json::object();
        for (const auto& field : LayoutOf<T>().Fields())
            obj[field.name] = field.encode(v, *this);
        return obj;
    }
}

template <class T> bool SaveFacility::Decode(const nlohmann::ordered_json& j, T& out) const {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!Decode(j, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return false;
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(u);
        } else {
            auto s = j.get<int64_t>();
            if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                return false;
            out = static_cast<T>(s);
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!j.is_string()) return false;
        auto dt = DateTime::ParseIso8601(j.get<std::string>());
        if (!dt) return false;
        out = *dt;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!Decode(j, inner)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return false;
        T result;
        result.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type item{};
            if (!Decode(e, item)) return false;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else {
        // A fresh object, members read in layout order; a missing or mistyped member fails the value.
        if (!j.is_object()) return false;
        T rec{};
        for (const auto& field : LayoutOf<T>().Fields()) {
            auto it = j.find(field.name);
            if (it == j.end() || !field.decode(*it, rec, *this)) return false;
        }
        out = std::move(rec);
        return true;
    }
}
