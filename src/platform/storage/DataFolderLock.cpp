#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/storage/TempFile.h"

namespace {
std::string Reason(int rc) { return std::strerror(rc); }
} // namespace

DataFolderLock::DataFolderLock(FileSystem& fs, const std::string& folder) {
    if (int rc = fs.MakeDirs(folder)) {
        if (rc == ENOTDIR || rc == EEXIST)
            throw DataFolderError("cannot use data folder " + folder + ": not a folder");
        throw DataFolderError("cannot write to data folder " + folder + ": " + Reason(rc));
    }
    const std::string path = folder + "/" + kFileName;
    do {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw DataFolderError("cannot write to data folder " + folder + ": " + Reason(errno));
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK)
            throw DataFolderError("Brimvale is already running with this save folder (" + folder + ")");
        throw DataFolderError("cannot lock data folder " + folder + ": " + Reason(err));
    }
    // A save needs a new file in the folder: find out now, not at the first save. Only the holder of
    // the lock tries, so a second process leaves the folder untouched. A full disk is no reason to stop:
    // it may free up, and a save that fails is told to the player. Making the file is the whole test: one
    // made only to be removed again needs no flush to the disk, which would cost every start a wait.
    TempFile probe(fs, path);
    const int probed = probe.Open();
    if (probed && probed != ENOSPC && probed != EDQUOT) {
        ::close(fd_);
        fd_ = -1;
        throw DataFolderError("cannot write to data folder " + folder + ": " + Reason(probed));
    }
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}
