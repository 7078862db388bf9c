/*
 * Runs PosixFileSystem against real folders under the system's temporary path. One test takes
 * JsonFileStore through writing, reading, listing and removing; the others check that reads and
 * appends accept regular files only and that refused calls report the expected error. The file
 * system calls return 0 or an error code and hand their results back through reference parameters.
 */
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/RegularFile.h"
#include <sys/stat.h>

TEST(PosixFileSystemTest, SaveCycleOnARealFolder) {
    namespace fsys = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::string root = (fsys::temp_directory_path() / ("bv-posix-" + std::to_string(::getpid()))).string();
    PosixFileSystem fs;
    std::string dir = root + "/a/b";
    ASSERT_EQ(fs.MakeDirs(dir), 0);
    // Making a folder that already exists counts as success, so callers need not check first.
    EXPECT_EQ(fs.MakeDirs(dir), 0);
    std::string out;
    EXPECT_EQ(fs.ReadWholeFile(dir + "/none", out, 100), ENOENT);

    JsonFileStore store(fs, dir);
    ASSERT_TRUE(store.Write("x.txt", {{"v", 1}}));
    ASSERT_TRUE(store.Write("x.txt", {{"v", 2}}));
    EXPECT_EQ(store.Read("x.txt"), (nlohmann::ordered_json{{"v", 2}}));
    std::vector<std::string> names;
    ASSERT_EQ(fs.List(dir, names), 0);
    // A folder listing comes in no guaranteed order, so it is sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x.txt", "x.txt.bak"}));
    // The last argument is a size limit in bytes. The saved document is longer than 3, so the read
    // is refused with EFBIG rather than cut to fit.
    EXPECT_EQ(fs.ReadWholeFile(dir + "/x.txt", out, 3), EFBIG);
    EXPECT_TRUE(store.Remove("x.txt"));
    EXPECT_FALSE(fs.Exists(dir + "/x.txt"));

    // A folder that cannot be written fails the save cleanly.
    std::string blocked = root + "/file-not-folder";
    int h;
    ASSERT_EQ(fs.CreateNew(blocked, h), 0);
    fs.Close(h);
    // The store's folder path names a regular file here, so nothing can be created beneath it and
    // Write has to return false.
    JsonFileStore bad(fs, blocked);
    EXPECT_FALSE(bad.Write("y.txt", {{"v", 1}}));
    fsys::remove_all(root);
}

TEST(PosixFileSystemTest, OnlyRegularFilesAreRead) {
    namespace fsys = std::filesystem;
    const fsys::path root = fsys::temp_directory_path() / ("bv-regular-" + std::to_string(::getpid()));
    fsys::create_directories(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        int rc;
    };
    // A FIFO nobody writes would hang the start; /dev/zero would grow without end.
    const Case cases[] = {
        {(root / "fifo").string(), RegularFile::kNotRegular},
        {"/dev/zero", RegularFile::kNotRegular},
        {(root / "folder").string(), RegularFile::kNotRegular},
        {(root / "none").string(), ENOENT},
    };
    PosixFileSystem fs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out;
        EXPECT_EQ(fs.ReadWholeFile(c.path, out, 1u << 20), c.rc);
        // A refused read must leave no partial content behind, whichever error it returns.
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(RegularFile::Why(RegularFile::kNotRegular, 1), "not a regular file");
    fsys::remove_all(root);
}

TEST(PosixFileSystemTest, AppendsGoToTheEndOfRegularFilesOnly) {
    namespace fsys = std::filesystem;
    std::string root = (fsys::temp_directory_path() / ("bv-append-" + std::to_string(::getpid()))).string();
    PosixFileSystem fs;
    ASSERT_EQ(fs.MakeDirs(root), 0);
    int h = -1;
    // OpenAppend does not create a missing file; CreateNew has to come first.
    EXPECT_EQ(fs.OpenAppend(root + "/none", h), ENOENT);
    ASSERT_EQ(fs.CreateNew(root + "/log", h), 0);
    ASSERT_EQ(fs.Write(h, "one\n"), 0);
    fs.Close(h);
    // Reopening must keep the first line. If the file were truncated, or written from its start,
    // the comparison below would lose "one".
    ASSERT_EQ(fs.OpenAppend(root + "/log", h), 0);
    ASSERT_EQ(fs.Write(h, "two\n"), 0);
    EXPECT_EQ(fs.Fsync(h), 0);
    fs.Close(h);
    std::string out;
    ASSERT_EQ(fs.ReadWholeFile(root + "/log", out, 100), 0);
    EXPECT_EQ(out, "one\ntwo\n");
    // A planted link is not followed and a FIFO never hangs the open.
    fsys::create_symlink(root + "/log", root + "/link");
    EXPECT_EQ(fs.OpenAppend(root + "/link", h), ELOOP);
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0600), 0);
    // Only failure is required here, since the test does not fix which error a FIFO gives.
    EXPECT_NE(fs.OpenAppend(root + "/fifo", h), 0);
    EXPECT_EQ(fs.OpenAppend(root, h), EISDIR);
    // Reads the log again to show that the refused opens, the one through the link included, left
    // its content unchanged.
    ASSERT_EQ(fs.ReadWholeFile(root + "/log", out, 100), 0);
    EXPECT_EQ(out, "one\ntwo\n");
    fsys::remove_all(root);
}
