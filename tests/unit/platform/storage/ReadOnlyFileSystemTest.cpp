/*
 * Tests a ReadOnlyFileSystem view laid over a MemoryFileSystem. Calls that would change something
 * must fail without reaching the disk, and reads must return the disk's own content and error
 * codes. The disk is filled directly, before the view is used, because the view itself cannot
 * create anything.
 */
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "MemoryFileSystem.h"
#include "platform/storage/ReadOnlyFileSystem.h"

TEST(ReadOnlyFileSystemTest, EveryChangeIsRefusedBeforeItReachesTheDisk) {
    MemoryFileSystem disk;
    disk.MakeDirs("/d");
    disk.Put("/d/a.txt", "kept");
    disk.StartRecording();
    ReadOnlyFileSystem view(disk);
    // Still being -1 at the end shows that a refused CreateNew handed out no handle.
    int handle = -1;
    // The calls are wrapped in functions so that each runs in the loop below and a failure can
    // name the change that got through.
    const std::pair<const char*, std::function<int()>> changes[] = {
        {"create, existing", [&] { return view.CreateNew("/d/a.txt", handle); }},
        {"create, new", [&] { return view.CreateNew("/d/b.txt", handle); }},
        {"write", [&] { return view.Write(3, "x"); }},
        {"fsync", [&] { return view.Fsync(3); }},
        {"close", [&] { return view.Close(3); }},
        {"rename", [&] { return view.Rename("/d/a.txt", "/d/c.txt"); }},
        {"unlink", [&] { return view.Unlink("/d/a.txt"); }},
        {"fsync folder", [&] { return view.FsyncDir("/d"); }},
        {"make a missing folder", [&] { return view.MakeDirs("/d/sub"); }},
    };
    for (const auto& [what, change] : changes)
        EXPECT_NE(change(), 0) << what;
    EXPECT_EQ(handle, -1);
    // An error code alone would not prove the refusal came first; the empty recording shows that
    // none of the changes was passed on to the disk.
    EXPECT_TRUE(disk.Log().empty());
    EXPECT_EQ(disk.Paths(), (std::vector<std::string>{"/d/a.txt"}));
    EXPECT_EQ(disk.Text("/d/a.txt"), "kept");
}

TEST(ReadOnlyFileSystemTest, ReadsPassThrough) {
    MemoryFileSystem disk;
    disk.MakeDirs("/d");
    disk.Put("/d/a.txt", "kept");
    ReadOnlyFileSystem view(disk);
    std::string text;
    EXPECT_EQ(view.ReadWholeFile("/d/a.txt", text, 100), 0);
    EXPECT_EQ(text, "kept");
    // The content is 4 bytes long, so a limit of 2 gives the same EFBIG that the disk would
    // report.
    EXPECT_EQ(view.ReadWholeFile("/d/a.txt", text, 2), EFBIG);
    EXPECT_EQ(view.ReadWholeFile("/d/none", text, 100), ENOENT);
    std::vector<std::string> names;
    EXPECT_EQ(view.List("/d", names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt"}));
    EXPECT_TRUE(view.Exists("/d/a.txt"));
    EXPECT_FALSE(view.Exists("/d/none"));
    // A folder that is already there needs nothing created, so a store can start on the view.
    EXPECT_EQ(view.MakeDirs("/d"), 0);
}
