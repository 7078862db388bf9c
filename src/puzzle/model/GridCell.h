#pragma once
#include <compare>
#include <cstdint>

// One cell position of a level grid.
struct GridCell {
    int32_t row = 0;
    int32_t col = 0;

    // Cells compare by row, then column.
    friend auto operator<=>(const GridCell&, const GridCell&) = default;
};
