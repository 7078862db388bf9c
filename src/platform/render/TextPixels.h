#pragma once
#include <cstdint>
#include <vector>

// A text drawn: its premultiplied pixels (none when it could not be drawn) and size, with the rows
// that hold ink reaching beyond its lines' box (marks stacked above, dots below the last line).
struct TextPixels {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    int marginTop = 0, marginBottom = 0;
};
