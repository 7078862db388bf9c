#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

// Where a text element's lines land on the screen as it is drawn now (output pixels, y down), for
// checks that read the layout rather than pixels.
struct TextPlacement {
    struct Line {
        size_t first = 0, last = 0; // characters [first, last) of `chars`
        Rect ink;                   // where its glyphs leave ink; empty for a blank line
    };
    Rect box;                   // the element's rectangle
    Rect image;                 // the rendering, placed by the alignment; ink beyond it is cut off
    float unitSize = 0;         // the drawn size in canvas units (best fit applied)
    float pixelSize = 0;        // the same in output pixels
    float alpha = 1;            // the opacity it is drawn with (colour, tint and groups)
    std::u32string chars;       // after markup
    std::vector<Color> colours; // one a character, opaque colour the markup gave it
    std::vector<Line> lines;    // top first
};
