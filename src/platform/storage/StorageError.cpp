/*
 * Turns failed read results into exceptions and tells an unreadable file from an absent or too
 * large one.
 */
#include "platform/storage/StorageError.h"

#include <cerrno>

#include "platform/storage/RegularFile.h"

// The base is initialized first, so its message still sees both strings before the members take
// them over.
StorageError::StorageError(std::string path, std::string reason)
    : std::runtime_error("cannot read " + path + ": " + reason), path_(std::move(path)),
      reason_(std::move(reason)) {}

StorageError StorageError::Unreadable(const std::string& path, int rc, size_t maxBytes) {
    return StorageError(path, RegularFile::Why(rc, maxBytes));
}

bool StorageError::IsUnreadable(int rc) { return rc != 0 && rc != ENOENT && rc != EFBIG; }
