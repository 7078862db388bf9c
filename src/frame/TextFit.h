#pragma once
#include <vector>

class Text;

// Sizes a text by measuring it in its box, so layouts can shrink a text before it wraps and give
// neighbouring texts one size.
namespace TextFit {

// The largest whole size from `maxSize` down to `minSize` at which the text fits its box on one line;
// 0 when it fits at none (or cannot be measured yet).
float OneLineSize(const Text& t, float maxSize, float minSize);

// The width, in canvas units, of the text on one line at its size (0 when it cannot be measured yet).
float OneLineWidth(const Text& t);

// Sets the text to one line at the largest size up to `maxSize` that fits; below `minSize` it wraps
// instead, shrinking further (down to `wrapMinSize`) until its lines fit the box.
void ShrinkThenWrap(Text& t, float maxSize, float minSize, float wrapMinSize);

// Gives the texts one size: the largest at which all of them fit on one line, though not below
// `shareFloor`; a text that needs less shrinks on its own (to `minSize`), then wraps (ShrinkThenWrap).
// Returns the shared size.
float ShareOneLineSize(const std::vector<Text*>& texts, float maxSize, float shareFloor, float minSize,
                       float wrapMinSize);

} // namespace TextFit
