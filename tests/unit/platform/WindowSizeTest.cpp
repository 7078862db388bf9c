/*
 * Checks how the desktop window picks its opening size, and how the player's own size is written
 * to and read from window.json through a JsonFileStore. A size that cannot be read back counts as
 * none, which leaves the default choice.
 */
#include "platform/desktop/WindowSize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PosixFileSystem.h"

// The default keeps 9:16 in whole steps, up to 540 x 960 and down to 180 x 320 even on a smaller
// display. With 728 usable rows, 728 / 16 gives 45 whole steps, hence 45 x 9 = 405 by 720.
TEST(WindowSize, OpensAtTheLargestPortraitSizeThatFitsOrThePlayersOwn) {
    struct Case {
        const char* name;
        WindowSize usable;
        std::optional<WindowSize> remembered;
        WindowSize expected;
    } cases[] = {
        {"a full-HD desktop", {1920, 1040}, {}, {540, 960}},
        {"a large desktop still opens at the usual size", {3840, 2100}, {}, {540, 960}},
        {"a short laptop screen", {1366, 728}, {}, {405, 720}},
        {"a narrow portrait screen", {400, 1200}, {}, {396, 704}},
        {"the player's size when it fits", {1920, 1040}, WindowSize{720, 1000}, {720, 1000}},
        {"the player's size no longer fits", {1366, 728}, WindowSize{720, 1000}, {405, 720}},
        {"a remembered size too small to play is ignored", {1920, 1040}, WindowSize{20, 30}, {540, 960}},
        {"a tiny display still gets a usable window", {100, 100}, {}, {180, 320}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstWindowSize(c.usable, c.remembered), c.expected) << c.name;
}

TEST(WindowSize, ThePlayersSizeIsKeptAndADamagedFileForgetsIt) {
    auto dir = std::filesystem::temp_directory_path() / ("brimvale-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    PosixFileSystem fs;
    JsonFileStore store(fs, dir.string());
    EXPECT_FALSE(ReadWindowSize(store));
    ASSERT_TRUE(WriteWindowSize(store, {612, 1088}));
    EXPECT_EQ(ReadWindowSize(store), (WindowSize{612, 1088}));

    // With no backup beside it, the store has just the cut-off file to read.
    std::filesystem::remove(dir / "window.json.bak");
    std::ofstream(dir / "window.json", std::ios::trunc) << "{\"width\": 612, \"hei";
    EXPECT_FALSE(ReadWindowSize(store)) << "a torn file opens at the default size";
    std::filesystem::remove_all(dir);
}
