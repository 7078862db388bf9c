#pragma once
#include <cstdint>
#include <vector>

// A text drawn: its premultiplied pixels (none when it could not be drawn) and size.
struct TextPixels {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
};
