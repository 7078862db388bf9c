/*
 * Checks the SVG rasterizer, which takes its drawing libraries from a module loaded at run time,
 * both with that module and without it. With it, text goes in and pixels or a natural size come
 * out. Without it, a SpriteCache built on the rasterizer gives no sprites, and the reason is
 * logged once however often drawing is tried.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LoadedLibrary.h"
#include "LogCapture.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SvgRasterizer.h"

namespace {
// The white rectangle covers the whole 10 x 5 image, so any pixel can stand for the colour passed
// to Rasterize.
constexpr const char* kSquare = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='5'>"
                                "<rect width='10' height='5' fill='#fff'/></svg>";

// An empty folder, where no module is found.
struct EmptyFolder {
    // mkdtemp writes the final name into p's own buffer, so the result is copied into a string
    // before p goes.
    std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "bv-svg-XXXXXX").string();
        return std::string(mkdtemp(p.data()));
    }();
    ~EmptyFolder() { std::filesystem::remove_all(path); }
};
} // namespace

// In a process of its own (a death test runs the binary anew), so no earlier test has loaded librsvg.
TEST(SvgRasterizer, LibrsvgComesOnlyWithTheModuleWhichRastersWithTheBakedColour) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child can answer only through its exit code, so all conditions are folded into 0 or 1.
    // The first look at the loaded libraries must come before StartLoading. Pixel 22 is row 2,
    // column 2 of the ten-wide image, and 0xff8000 comes back with full alpha in front as
    // 0xffff8000.
    EXPECT_EXIT(
        {
            const bool before = LoadedLibrary("librsvg") || LoadedLibrary("libcairo.") ||
                                LoadedLibrary(SvgRasterizer::kFileName);
            SvgRasterizer svg;
            svg.StartLoading();
            const std::vector<uint32_t> px = svg.Rasterize(kSquare, 10, 5, 0xff8000);
            const std::optional<Vec2> size = svg.NaturalSize(kSquare);
            const bool drawn = px.size() == 50 && px[22] == 0xffff8000u;
            const bool sized = size && size->x == 10 && size->y == 5;
            std::exit(!before && LoadedLibrary("librsvg") && drawn && sized &&
                              svg.Rasterize("<nope", 4, 4, 0).empty()
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The list that lets the module's libraries load one at a time, each holding the loader's lock briefly.
TEST(SvgRasterizer, TheBuildListsTheModulesLibraries) {
    // If the list is missing, the stream reads as empty text, and both checks fail with the path
    // they looked at.
    const std::string module = PluginModule::DefaultFolders().back() + "/" + SvgRasterizer::kFileName;
    std::ifstream deps(module + ".deps");
    std::stringstream text;
    text << deps.rdbuf();
    EXPECT_NE(text.str().find("librsvg-2.so"), std::string::npos) << module << ".deps";
    EXPECT_NE(text.str().find("libcairo.so"), std::string::npos) << module << ".deps";
}

TEST(SvgRasterizer, WithoutTheModuleSpritesDrawNothingAndSayWhyOnce) {
    EmptyFolder nowhere;
    LogCapture log;
    PixmanRenderer renderer{100, 100};
    // The empty folder is the one place to search, so a module built on this machine is not picked
    // up.
    auto svg = std::make_shared<SvgRasterizer>(std::vector<std::string>{nowhere.path});
    svg->StartLoading();
    SpriteCache sprites(renderer, BV_SOURCE_DIR "/content", 2, svg);
    EXPECT_EQ(sprites.Get("shape:rrect:0.2", 20, 20), nullptr);
    EXPECT_EQ(sprites.Get("art/block.svg", 20, 20), nullptr);
    // Tries again over several frames, so that a message repeated by each failed draw would be
    // counted below.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(sprites.Draw("shape:circle", 30, 30)) << "frame " << frame;
        sprites.NextFrame();
    }
    EXPECT_TRUE(sprites.Unreadable("art/block.svg"));
    EXPECT_EQ(sprites.NaturalSize("shape:circle"), (Vec2{100, 100}));
    EXPECT_FALSE(svg->Usable());
    int told = 0;
    // Each matching line adds 1, as the comparison with npos is a bool.
    for (const std::string& line : log.lines)
        told += line.find(std::string(SvgRasterizer::kFileName) + " not found in " + nowhere.path) !=
                std::string::npos;
    EXPECT_EQ(told, 1) << "the reason is logged, once";
}
