#pragma once
#include <stdexcept>
#include <string>

// A file of the player's data that is there but cannot be read (no permission, an I/O error, not a
// regular file): the start stops, because reading it as absent would replace good data with defaults.
class StorageError : public std::runtime_error {
public:
    // "cannot read <path>: <reason>".
    StorageError(std::string path, std::string reason);

    // A read result `rc` (an errno value or RegularFile::kNotRegular) of `path` as an error.
    static StorageError Unreadable(const std::string& path, int rc, size_t maxBytes);
    // True when `rc`, the result of a read, says the file is there and the system would not read it:
    // anything but success, "no such file" and "too large" (a too large file is damaged, not unreadable).
    static bool IsUnreadable(int rc);

    // The file.
    const std::string& Path() const { return path_; }
    // Why it cannot be read: "Permission denied", "not a regular file", ...
    const std::string& Reason() const { return reason_; }

private:
    std::string path_, reason_;
};
