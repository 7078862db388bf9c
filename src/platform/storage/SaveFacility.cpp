/*
 * Holds JSON documents in memory and writes them back whole. Reads and changes go through
 * Document, which loads a file on first use; staging touches the cached copy alone, and Commit or
 * RetryUnsaved carries it to disk. After a write that succeeds, the presence flag, the source
 * entry and the unsaved list have to change together.
 */
#include "platform/storage/SaveFacility.h"

#include <algorithm>

SaveFacility::SaveFacility(FileSystem& fs, std::string dir)
    : store(fs, std::move(dir), JsonFileStore::Unreadable::Stop) {}

nlohmann::ordered_json& SaveFacility::Document(const std::string& file) {
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    std::string from;
    auto doc = store.Read(file, &from);
    // Recorded apart from the cache, because a missing file is cached as an empty object and would
    // look the same as a stored {}.
    present[file] = doc.has_value();
    if (doc) source[file] = from;
    return cache.emplace(file, doc ? std::move(*doc) : nlohmann::ordered_json::object()).first->second;
}

void SaveFacility::Stage(const SaveIdentifier& sid, nlohmann::ordered_json value) {
    Document(sid.file)[sid.Member()] = std::move(value);
}

void SaveFacility::StageRemoval(std::string_view id) {
    SaveIdentifier sid = SaveIdentifier::Parse(id);
    Document(sid.file).erase(sid.Member());
}

bool SaveFacility::Commit(const std::string& file) {
    if (!store.Write(file, Document(file))) {
        if (std::find(unsaved.begin(), unsaved.end(), file) == unsaved.end()) unsaved.push_back(file);
        return false;
    }
    present[file] = true;
    source[file] = file;
    unsaved.erase(std::remove(unsaved.begin(), unsaved.end(), file), unsaved.end());
    // The disk takes writes again: what it refused before goes now, whichever file this save was of.
    RetryUnsaved();
    // True speaks for this file alone; others may still be waiting.
    return true;
}

bool SaveFacility::RetryUnsaved() {
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        // Stopping at the first failure keeps the queue in order.
        if (!store.Write(*it, Document(*it))) return false;
        present[*it] = true;
        source[*it] = *it;
        it = unsaved.erase(it);
    }
    return true;
}

bool SaveFacility::Exists(std::string_view id) {
    SaveIdentifier sid = SaveIdentifier::Parse(id);
    const nlohmann::ordered_json& doc = Document(sid.file);
    if (!present[sid.file]) return false;
    return sid.tag.empty() || doc.contains(sid.tag);
}

bool SaveFacility::KeepAside(const std::string& file, const std::string& why) {
    Document(file);
    auto it = source.find(file);
    if (it == source.end()) return false; // nothing on disk, or kept already
    bool ok = store.KeepAside(it->second, why);
    // Dropped even when the move failed, so a second call returns false until a write sets it
    // again.
    source.erase(it);
    return ok;
}
