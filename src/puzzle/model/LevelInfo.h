#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A square grid of cells, [row][column]; each cell is one letter in UTF-8 or "0" for no block.
using LevelGrid = std::vector<std::vector<std::string>>;

// One parsed level of a stage map file.
struct LevelInfo {
    // The number written at the start of the level's line; kept for diagnostics, never used to find it.
    int32_t levelNum = 0;
    // The number of answers.
    int32_t ansCnt = 0;
    // The answer words, upper-cased, in file order.
    std::vector<std::string> answers;
    // The grid cells, upper-cased.
    LevelGrid problem;
};
