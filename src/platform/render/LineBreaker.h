#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/TextGlyph.h"

// A line of a text: the glyphs [first, second).
using TextLine = std::pair<size_t, size_t>;

// Fills lines greedily within `boxWidth` by the glyphs' advances (0: no wrapping), breaking where
// ICU's line breaker for `language` (a BCP 47 tag; empty: the root rules) allows: at spaces, Japanese
// between phrases, Chinese between characters, never before closing punctuation, Thai by its
// dictionary (preferring its spaces), Korean only at spaces; explicit line feeds always break.
// Right-to-left text arrives in visual order, so its lines are taken from the right end. Spaces
// starting a line are left out of it.
std::vector<TextLine> BreakLines(const std::vector<TextGlyph>& glyphs, int boxWidth,
                                 const std::string& language = {});
