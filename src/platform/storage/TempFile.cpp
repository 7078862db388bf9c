#include "platform/storage/TempFile.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "platform/storage/RegularFile.h"

namespace {
constexpr const char* kInfix = ".tmp-";

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

TempFile::TempFile(FileSystem& fs, std::string target) : fs_(fs), target_(std::move(target)) {}

TempFile::~TempFile() {
    if (handle_ >= 0) fs_.Close(handle_);
    if (!path_.empty() && !placed_) fs_.Unlink(path_);
}

int TempFile::Open() {
    // The process id keeps two processes apart, the counter two writes of one process; a name taken
    // anyway (a peer of a synced folder, a planted file) moves on to the next.
    static std::atomic<unsigned> counter{0};
    const std::string base = target_ + kInfix + std::to_string(::getpid()) + "-";
    int rc = EEXIST;
    for (int tries = 0; tries < 64 && rc == EEXIST; ++tries) {
        std::string candidate = base + std::to_string(counter++);
        rc = fs_.CreateNew(candidate, handle_);
        if (rc == 0) path_ = std::move(candidate);
    }
    if (rc != 0) handle_ = -1;
    return rc;
}

int TempFile::Write(std::string_view data) { return handle_ < 0 ? EBADF : fs_.Write(handle_, data); }

int TempFile::Finish() {
    if (handle_ < 0) return EBADF;
    // One fsync per handle: after a failure the kernel may have dropped the dirty pages, so a second
    // fsync could report success for data that never reached the disk.
    int rc = fs_.Fsync(handle_);
    int closed = fs_.Close(handle_);
    handle_ = -1;
    return rc ? rc : closed;
}

int TempFile::MoveIntoPlace() {
    int rc = RenameOverRegular(fs_, path_, target_);
    if (rc == 0) placed_ = true;
    return rc;
}

int TempFile::WriteWhole(FileSystem& fs, const std::string& path, std::string_view bytes, const char** step) {
    const char* at = "open";
    int rc = 0;
    {
        TempFile tmp(fs, path);
        rc = tmp.Open();
        if (rc == 0) {
            at = "write";
            rc = tmp.Write(bytes);
        }
        if (rc == 0) {
            at = "fsync";
            rc = tmp.Finish();
        }
        if (rc == 0) {
            at = "rename";
            rc = tmp.MoveIntoPlace();
        }
    }
    if (rc == 0) {
        at = "sync folder";
        rc = fs.FsyncDir(FolderOf(path));
    }
    if (rc == 0) RemoveStale(fs, path);
    if (step) *step = at;
    return rc;
}

int TempFile::RenameOverRegular(FileSystem& fs, const std::string& from, const std::string& to) {
    FileSystem::Entry e;
    int rc = fs.Lstat(to, e);
    if (rc == 0 && e.kind != FileSystem::Entry::Kind::Regular) return RegularFile::kNotRegular;
    if (rc != 0 && rc != ENOENT) return rc;
    return fs.Rename(from, to);
}

bool TempFile::IsTempOf(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + kInfix;
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

int TempFile::RemoveStale(FileSystem& fs, const std::string& target) {
    const std::string dir = FolderOf(target), name = NameOf(target);
    std::vector<std::string> names;
    if (fs.List(dir.empty() ? "." : dir, names) != 0) return 0;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    int removed = 0;
    for (const std::string& n : names) {
        if (!IsTempOf(n, name)) continue;
        // A write in flight (this process's, or a peer's in a synced folder) is recent; only one
        // untouched for an hour is a leftover.
        const std::string p = dir.empty() ? n : dir + "/" + n;
        FileSystem::Entry e;
        if (fs.Lstat(p, e) != 0 || e.kind != FileSystem::Entry::Kind::Regular) continue;
        if (now - e.modifiedSeconds < kStaleSeconds) continue;
        if (fs.Unlink(p) == 0) ++removed;
    }
    return removed;
}
