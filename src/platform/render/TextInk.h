#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextStyle.h"

class FontLibrary;
struct TextLayout;

// A text as laid out for drawing, for checks of what a player sees: its characters after markup
// (with their colours), its lines and where each line leaves ink, in the rendering's pixels (y down).
struct TextInk {
    struct Line {
        size_t first = 0, last = 0; // characters [first, last)
        Rect ink;                   // the pixels its glyphs ink; empty for a blank line
    };
    std::u32string chars;
    std::vector<Color> colours; // one a character, as the markup gave it
    std::vector<Line> lines;    // in the order drawn, top first
    int width = 0, height = 0;  // of the rendering, margins included
    int boxHeight = 0;          // of the lines' box, which the text is placed by
    int marginTop = 0;          // rows above the box for ink reaching out of it
};

// Where the laid-out text's glyphs leave ink, each run drawn by its font and placed as the
// rasterizer places it, in a rendering with `marginTop` and `marginBottom` rows around the box.
TextInk InkOf(FontLibrary& fonts, const TextLayout& layout, TextAnchor alignment, int marginTop,
              int marginBottom);
