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

// True for the characters that only steer wrapping or direction (word joiner, zero-width space,
// direction marks and isolates, byte-order mark): they take no room and are never drawn.
inline bool IsInvisibleControl(char32_t c) {
    return c == 0x200B || c == 0x200E || c == 0x200F || c == 0x2060 || c == 0xFEFF ||
           (c >= 0x2066 && c <= 0x2069);
}
