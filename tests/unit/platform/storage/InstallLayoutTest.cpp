// Where a program finds its content and modules, from a real folder laid out as an install or a build tree.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/storage/InstallLayout.h"

namespace fsys = std::filesystem;

namespace {
struct Prefix {
    fsys::path root = fsys::temp_directory_path() / ("bv-layout-" + std::to_string(::getpid()));
    fsys::path bin = root / "bin";
    fsys::path installed = (bin / BV_CONTENT_FROM_BIN).lexically_normal();
    fsys::path beside = bin / "content";
    Prefix() {
        fsys::remove_all(root);
        fsys::create_directories(bin);
    }
    ~Prefix() { fsys::remove_all(root); }
    static void Content(const fsys::path& dir) {
        fsys::create_directories(dir);
        std::ofstream(dir / "settings.json") << "{}";
    }
};
} // namespace

TEST(InstallLayoutTest, ContentIsFoundFromTheExecutable) {
    // Which folders hold a content (settings.json), and which one the program takes.
    struct Case {
        const char* name;
        bool installed, beside, besideEmpty;
        const char* override;
        const char* expect; // "installed", "beside" or the override
    };
    const Case cases[] = {
        {"install", true, false, false, nullptr, "installed"},
        {"build tree", false, true, false, nullptr, "beside"},
        {"install before a folder beside bin", true, true, false, nullptr, "installed"},
        {"a folder without settings is no content", false, false, true, nullptr, "installed"},
        {"none: the install's is named", false, false, false, nullptr, "installed"},
        {"BRIMVALE_CONTENT wins", true, true, false, "/elsewhere/content", "/elsewhere/content"},
        {"an empty BRIMVALE_CONTENT is not set", false, true, false, "", "beside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefix p;
        if (c.installed) Prefix::Content(p.installed);
        if (c.beside) Prefix::Content(p.beside);
        if (c.besideEmpty) fsys::create_directories(p.beside);
        const fsys::path want = std::string(c.expect) == "installed" ? p.installed
                                : std::string(c.expect) == "beside"  ? p.beside
                                                                     : fsys::path(c.expect);
        EXPECT_EQ(InstallLayout(p.bin / "brimvale").ContentDir(c.override), want);
    }
}

TEST(InstallLayoutTest, ModulesAreLookedForInTheInstallThenBesideTheExecutableThenInTheBuildForItsOwn) {
    // The build folder is looked in only by a program inside it (a test in a folder of its own).
    struct Case {
        const char* name;
        const char* bin;
        const char* build;
        bool buildLooked;
    };
    const Case cases[] = {
        {"a test inside the build", "/b/release/tests/unit", "/b/release", true},
        {"a program beside the modules", "/b/release", "/b/release", false},
        {"an install elsewhere", "/usr/games", "/b/release", false},
        {"a folder that only starts like the build", "/b/release-2/tests", "/b/release", false},
        {"no build folder", "/b/release/tests", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fsys::path bin = c.bin;
        std::vector<std::string> want = {(bin / BV_MODULES_FROM_BIN).lexically_normal().string(),
                                         bin.string()};
        if (c.buildLooked) want.push_back(c.build);
        EXPECT_EQ(InstallLayout(bin / "brimvale").ModuleFolders(c.build), want);
    }
}

TEST(InstallLayoutTest, TheRunningProgramIsFoundThroughProc) {
    // The test program runs from the build tree: its folder is its own, not the source tree's.
    const fsys::path exe = fsys::read_symlink("/proc/self/exe");
    EXPECT_EQ(InstallLayout::Running().ModuleFolders().back(), exe.parent_path().string());
}
