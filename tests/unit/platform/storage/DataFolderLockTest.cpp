// The data folder lock on a real folder, and the folder checks through the file system seam.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "MemoryFileSystem.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/PosixFileSystem.h"

namespace fsys = std::filesystem;

namespace {
struct RealFolder {
    fsys::path root = fsys::temp_directory_path() / ("bv-lock-" + std::to_string(::getpid()));
    std::string dir = (root / "data").string();
    RealFolder() { fsys::remove_all(root); }
    ~RealFolder() { fsys::remove_all(root); }
};

std::string Failure(FileSystem& fs, const std::string& dir) {
    try {
        DataFolderLock lock(fs, dir);
    } catch (const DataFolderError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(DataFolderLockTest, OneHolderAtATime) {
    RealFolder f;
    PosixFileSystem fs;
    auto first = std::make_unique<DataFolderLock>(fs, f.dir);
    EXPECT_TRUE(fsys::is_regular_file(f.dir + "/brimvale.lock"));
    EXPECT_EQ(Failure(fs, f.dir), "Brimvale is already running with this save folder (" + f.dir + ")");
    first.reset();
    EXPECT_EQ(Failure(fs, f.dir), "");
    // Only the lock file is left in the folder.
    EXPECT_EQ(std::distance(fsys::directory_iterator(f.dir), fsys::directory_iterator()), 1);
}

TEST(DataFolderLockTest, AFolderThatCannotTakeAFileIsNamedWithTheReason) {
    RealFolder f;
    fsys::create_directories(f.dir);
    struct Case {
        const char* what;
        int err;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only disk", EROFS, "Read-only file system"},
        {"no permission", EACCES, "Permission denied"},
        // A full disk may free up: the game plays on and tells the player when a save fails.
        {"a full disk", ENOSPC, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        fs.FailAt(0, c.err, true);
        EXPECT_EQ(Failure(fs, f.dir),
                  c.reason ? "cannot write to data folder " + f.dir + ": " + c.reason : "");
    }
    PosixFileSystem real;
    const std::string file = (f.root / "a-file").string();
    { std::ofstream(file) << "x"; }
    EXPECT_EQ(Failure(real, file), "cannot use data folder " + file + ": not a folder");
    EXPECT_EQ(Failure(real, file + "/sub"), "cannot use data folder " + file + "/sub: not a folder");
}
