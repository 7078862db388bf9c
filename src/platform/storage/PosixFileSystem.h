#pragma once
#include "platform/storage/FileSystem.h"

// The real file system through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    // See FileSystem.
    int CreateNew(const std::string& path, int& handle) override;
    // See FileSystem.
    int OpenAppend(const std::string& path, int& handle) override;
    // See FileSystem.
    int Write(int handle, std::string_view data) override;
    // See FileSystem.
    int Fsync(int handle) override;
    // See FileSystem.
    int Close(int handle) override;
    // See FileSystem.
    int Rename(const std::string& from, const std::string& to) override;
    // See FileSystem.
    int Unlink(const std::string& path) override;
    // See FileSystem.
    int FsyncDir(const std::string& dir) override;
    // See FileSystem.
    int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) override;
    // See FileSystem.
    int List(const std::string& dir, std::vector<std::string>& names) override;
    // See FileSystem.
    int Lstat(const std::string& path, Entry& out) override;
    // See FileSystem.
    bool Exists(const std::string& path) override;
    // See FileSystem.
    int MakeDirs(const std::string& path) override;
};
