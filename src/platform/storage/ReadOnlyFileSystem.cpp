/*
 * Answers each changing operation with a fixed error code without calling `inner`, and forwards
 * the reading ones unchanged.
 */
#include "platform/storage/ReadOnlyFileSystem.h"

#include <cerrno>

int ReadOnlyFileSystem::CreateNew(const std::string&, int&) { return EROFS; }

int ReadOnlyFileSystem::OpenAppend(const std::string&, int&) { return EROFS; }

int ReadOnlyFileSystem::Write(int, std::string_view) { return EBADF; }

int ReadOnlyFileSystem::Fsync(int) { return EBADF; }

int ReadOnlyFileSystem::Close(int) { return EBADF; }

// JsonFileStore::KeepAside sees this as a failed move, so Read can still return the backup's
// document while the damaged file stays where it is.
int ReadOnlyFileSystem::Rename(const std::string&, const std::string&) { return EROFS; }

int ReadOnlyFileSystem::Unlink(const std::string&) { return EROFS; }

int ReadOnlyFileSystem::FsyncDir(const std::string&) { return EROFS; }

int ReadOnlyFileSystem::ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    return inner.ReadWholeFile(path, out, maxBytes);
}

int ReadOnlyFileSystem::List(const std::string& dir, std::vector<std::string>& names) {
    return inner.List(dir, names);
}

int ReadOnlyFileSystem::Lstat(const std::string& path, Entry& out) { return inner.Lstat(path, out); }

bool ReadOnlyFileSystem::Exists(const std::string& path) { return inner.Exists(path); }

// Lets code that first ensures its folder carry on when the path is there. The 0 says only that it
// exists, not that it is a folder.
int ReadOnlyFileSystem::MakeDirs(const std::string& path) { return inner.Exists(path) ? 0 : EROFS; }
