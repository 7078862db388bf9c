#pragma once
#include <filesystem>
#include <string>

// One stage map file of the content: its display name and where it is read from.
struct StageFile {
    // The file name, e.g. "stage_00.txt"; used in error messages.
    std::string name;
    // The full path of the file.
    std::filesystem::path path;
};
