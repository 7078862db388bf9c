#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/render/LineBreaker.h"
#include "platform/render/TextGlyph.h"
#include "platform/render/TextStyle.h"

class FontLibrary;
struct FontAsset;

// A text set in lines with the fonts of its style: each glyph's face and advance, the lines, and
// the size of the box that holds them.
struct TextLayout {
    const FontAsset* asset = nullptr;
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<int> lineWidths; // without the spaces ending each line
    int ascent = 0;              // of the baseline every run sits on, below a line's top
    int step = 0;                // from one line's top to the next
    int width = 0;               // of the widest line
    int textureWidth = 0;
    int boxHeight = 0; // of the lines; ink reaching beyond it gets rows of its own in the texture
};

// The text laid out with `fonts` (per-character font fallback, word wrap within the style's box);
// nothing when the text is empty or the style's font has no faces.
std::optional<TextLayout> LayOutText(FontLibrary& fonts, const std::string& utf8, const TextStyle& style);
