#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Where a program of the game finds what ships with it, from the executable's own place: an install
// keeps the content and the modules at fixed places relative to its bin folder, and the build tree
// keeps them beside the executable. No folder of the machine that built it is needed.
class InstallLayout {
public:
    // The folder `executable` (a real path) is in. InstallLayout::Running() is the running program's.
    explicit InstallLayout(std::filesystem::path executable);
    // The layout of the running program (/proc/self/exe); an empty folder when that cannot be read.
    static InstallLayout Running();

    // The content folder: `override` when it is not empty (BRIMVALE_CONTENT), else the install's
    // share/brimvale/content, else the build tree's content beside the executable; when neither holds
    // a settings.json, the install's, so that what is missing is named where it belongs.
    std::filesystem::path ContentDir(const char* override) const;
    // The folders to look for the game's modules in: the install's lib folder, the executable's own,
    // then `buildDir` (where the build writes them) only for an executable inside that folder (the
    // tests and benchmarks in folders of their own): an installed program never loads from the folder
    // it was built in, which on another machine may be anyone's.
    std::vector<std::string> ModuleFolders(const std::string& buildDir = "") const;

private:
    std::filesystem::path binDir_;
};
