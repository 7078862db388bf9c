#pragma once
#include <string>

#include "platform/render/TextPixels.h"
#include "platform/render/TextStyle.h"

class FontLibrary;
struct TextLayout;

// Draws a laid-out text with `fonts`, runs of one face, colour and size at a time so the fonts can
// shape them, each line placed by the alignment's column.
TextPixels RasterizeText(FontLibrary& fonts, const TextLayout& layout, TextAnchor alignment);
// Lays the text out and draws it; no pixels when there is nothing to draw.
TextPixels RenderText(FontLibrary& fonts, const std::string& utf8, const TextStyle& style);
