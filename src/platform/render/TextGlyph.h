#pragma once
#include "platform/core/Math.h"

// One character of a text with what the markup gave it, and what the fonts found for it.
struct TextGlyph {
    char32_t ch;
    Color color;
    int size; // pixels
    int face; // index in the font asset's chain
    int advance = 0;
};
