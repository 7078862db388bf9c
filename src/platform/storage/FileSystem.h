#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The few file operations the save path needs; every save byte goes through one of these, so tests
// can record, replay and break them. Results are 0 on success or an errno value.
class FileSystem {
public:
    // What is at a path, the link itself when it is one.
    struct Entry {
        enum class Kind { Regular, Folder, Link, Other } kind = Kind::Regular;
        int64_t modifiedSeconds = 0; // since the epoch
    };

    virtual ~FileSystem() = default;

    // Creates `path` for writing; EEXIST when anything (a file, a link, a folder) is already there, so
    // a planted link is never followed.
    virtual int CreateNew(const std::string& path, int& handle) = 0;
    // Opens the regular file `path` to write at its end; ENOENT when nothing is there, and a link is
    // never followed (ELOOP).
    virtual int OpenAppend(const std::string& path, int& handle) = 0;
    // Writes all of `data` at the end of the open file.
    virtual int Write(int handle, std::string_view data) = 0;
    // Makes the file's data durable. After a failure the handle must only be closed, never synced again.
    virtual int Fsync(int handle) = 0;
    // Closes the handle; it is invalid afterwards whatever the result.
    virtual int Close(int handle) = 0;
    // Renames `from` to `to`, replacing `to` atomically.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Removes a file.
    virtual int Unlink(const std::string& path) = 0;
    // Makes the folder's entries (creations, renames, removals) durable.
    virtual int FsyncDir(const std::string& dir) = 0;
    // Reads the whole file into `out`; ENOENT when it does not exist, EFBIG past `maxBytes`,
    // RegularFile::kNotRegular for a folder, FIFO or device.
    virtual int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) = 0;
    // The names (not paths) of the entries of a folder.
    virtual int List(const std::string& dir, std::vector<std::string>& names) = 0;
    // What is at `path`, without following a link; ENOENT when nothing is.
    virtual int Lstat(const std::string& path, Entry& out) = 0;
    // True when a file or folder exists at `path`.
    virtual bool Exists(const std::string& path) = 0;
    // Creates the folder and its missing parents.
    virtual int MakeDirs(const std::string& path) = 0;
};
