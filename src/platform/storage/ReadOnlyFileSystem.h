#pragma once
#include "platform/storage/FileSystem.h"

// A view of another file system that only reads: every operation that would create, change, rename or
// remove anything fails with EROFS before it reaches the file system underneath, so whatever runs on it
// (a whole player store start, repairs included) leaves the disk exactly as it found it.
class ReadOnlyFileSystem : public FileSystem {
public:
    // Reads through `inner`, which must outlive this view.
    explicit ReadOnlyFileSystem(FileSystem& inner) : inner(inner) {}

    // Refused: EROFS.
    int CreateNew(const std::string& path, int& handle) override;
    // Refused: EROFS.
    int OpenAppend(const std::string& path, int& handle) override;
    // Refused: no handle is ever open here, so EBADF.
    int Write(int handle, std::string_view data) override;
    // Refused: EBADF.
    int Fsync(int handle) override;
    // Refused: EBADF.
    int Close(int handle) override;
    // Refused: EROFS.
    int Rename(const std::string& from, const std::string& to) override;
    // Refused: EROFS.
    int Unlink(const std::string& path) override;
    // Refused: EROFS.
    int FsyncDir(const std::string& dir) override;
    // Passed through.
    int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) override;
    // Passed through.
    int List(const std::string& dir, std::vector<std::string>& names) override;
    // Passed through.
    int Lstat(const std::string& path, Entry& out) override;
    // Passed through.
    bool Exists(const std::string& path) override;
    // Succeeds when the path already exists (there is nothing to create); EROFS otherwise.
    int MakeDirs(const std::string& path) override;

private:
    FileSystem& inner;
};
