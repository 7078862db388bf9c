#pragma once
#include <string>

#include "platform/core/Math.h"

// Where text sits in its box: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// What a text is drawn with.
struct TextStyle {
    std::string font = "englishFont";
    int pixelSize = 30;
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    int boxWidth = 0; // pixels; 0 = no limit
    // Output pixels per unit of the text's own size: a <size=N> run is N of those units, so it
    // keeps its proportion to the rest of the text at every screen size and best-fit shrink.
    float pixelsPerUnit = 1;
    // BCP 47 tag of the text's language, whose rules break its lines ("ja", "th", "zh-Hant"); empty:
    // ICU's root rules.
    std::string language;
};
