#pragma once
#include <string>
#include <vector>

#include "platform/render/TextGlyph.h"
#include "platform/render/TextStyle.h"

// Splits rich text (<color=#RRGGBB>, <color=#RRGGBBAA> or <color=white>, and <size=N> in the
// style's units, each closed by its end tag) into glyphs with their colour and pixel size; unknown
// or broken tags stay as text, and so does every tag when the style is not rich text.
std::vector<TextGlyph> ParseTextMarkup(const std::u32string& text, const TextStyle& style);
