/*
 * Carries out the file operations with POSIX calls and reports failure as a return value: 0 for
 * success, otherwise an errno code or RegularFile's own code for something that is not a regular
 * file. Handles are plain descriptors, which the caller passes back to Write, Fsync and Close.
 * Output parameters are filled only on success in the calls implemented here directly.
 */
#include "platform/storage/PosixFileSystem.h"

#include "platform/storage/RegularFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PosixFileSystem::CreateNew(const std::string& path, int& handle) {
    int fd;
    do {
        // O_EXCL makes the call fail with EEXIST when the name is taken, even by a dangling link,
        // so existing content is never opened or truncated.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
}

// Without O_CREAT the file has to exist already; an absent one gives ENOENT.
int PosixFileSystem::OpenAppend(const std::string& path, int& handle) {
    int fd;
    do {
        // Non-blocking: a FIFO planted at the path must not hang the open; it is refused below.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return RegularFile::kNotRegular;
    }
    handle = fd;
    return 0;
}

int PosixFileSystem::Write(int handle, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(handle, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the
        // remaining 6. An error later on leaves the earlier bytes in the file.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int PosixFileSystem::Fsync(int handle) { return ::fsync(handle) == 0 ? 0 : errno; }

int PosixFileSystem::Close(int handle) {
    // Never retry close: on Linux the descriptor is gone even when close reports EINTR.
    return ::close(handle) == 0 ? 0 : errno;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::Unlink(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int PosixFileSystem::FsyncDir(const std::string& dir) {
    // An empty name means the current folder, matching JsonFileStore::PathOf, which then uses bare
    // file names.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The code is saved before close, which could overwrite errno.
    int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

int PosixFileSystem::ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    return RegularFile::Read(path, out, maxBytes);
}

int PosixFileSystem::List(const std::string& dir, std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return errno;
    names.clear();
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(std::move(n));
    }
    ::closedir(d);
    return 0;
}

// Describes the path itself: a link is reported as Link, whatever it points to.
int PosixFileSystem::Lstat(const std::string& path, Entry& out) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno;
    out.kind = S_ISREG(st.st_mode)   ? Entry::Kind::Regular
               : S_ISDIR(st.st_mode) ? Entry::Kind::Folder
               : S_ISLNK(st.st_mode) ? Entry::Kind::Link
                                     : Entry::Kind::Other;
    out.modifiedSeconds = static_cast<int64_t>(st.st_mtime);
    return 0;
}

// Follows links, unlike Lstat, so a dangling link counts as absent. So does a path that stat
// cannot reach for another reason.
bool PosixFileSystem::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

int PosixFileSystem::MakeDirs(const std::string& path) {
    if (path.empty()) return 0;
    std::string part;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from `pos + 1` steps over a leading slash: "/a/b" creates "/a", then "/a/b".
        pos = path.find('/', pos + 1);
        part = path.substr(0, pos);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    }
    // mkdir reports EEXIST for a plain file as well, so the final path is checked to be a folder,
    // or a link to one.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}
