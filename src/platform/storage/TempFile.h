#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/FileSystem.h"

// A new file written beside its target and then renamed over it. Its name is its own
// ("<target>.tmp-<pid>-<n>"), it is created exclusively so a planted link is never followed, and it
// only ever replaces a regular file: a link, folder or device at the target is left alone.
class TempFile {
public:
    // A file for `target` on `fs`; nothing is created until Open.
    TempFile(FileSystem& fs, std::string target);
    // Removes the file unless it was moved into place.
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates the file under a name no one else uses; 0 or an errno value.
    int Open();
    // Appends `data`; 0 or an errno value.
    int Write(std::string_view data);
    // Makes the data durable and closes the file; 0 or an errno value (the file is closed either way).
    int Finish();
    // Renames the finished file over the target (RenameOverRegular); 0 or its failure.
    int MoveIntoPlace();
    // The file's own name.
    const std::string& Path() const { return path_; }

    // Writes `bytes` as the new content of `path`: open, write, finish, move into place and sync the
    // folder. 0, or the failure with `step` (when given) naming it: "open", "write", "fsync", "close",
    // "rename", "sync folder".
    static int WriteWhole(FileSystem& fs, const std::string& path, std::string_view bytes,
                          const char** step = nullptr);
    // Renames `from` to `to` unless something other than a regular file is at `to`
    // (RegularFile::kNotRegular then); 0 or an errno value.
    static int RenameOverRegular(FileSystem& fs, const std::string& from, const std::string& to);
    // Removes temp files of `target` that a killed process left, those untouched for an hour; returns
    // how many went. Cheap: one listing of the folder.
    static int RemoveStale(FileSystem& fs, const std::string& target);
    // True when `name` (a name in a folder) is a temp file of `targetName`.
    static bool IsTempOf(const std::string& name, const std::string& targetName);

    static constexpr int64_t kStaleSeconds = 3600;

private:
    FileSystem& fs_;
    std::string target_;
    std::string path_;
    int handle_ = -1;
    bool placed_ = false;
};
