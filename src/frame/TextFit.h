#pragma once
#include <vector>

class Text;

// Sizes a text by measuring it in its box, so layouts can shrink a text before it wraps and give
// neighbouring texts one size.
namespace TextFit {

// The largest whole size from `maxSize` down to `minSize` at which the text fits its box on one line;
// 0 when it fits at none (or cannot be measured yet).
float OneLineSize(const Text& t, float maxSize, float minSize);

// Sets the text to one line at the largest size up to `maxSize` that fits; below `minSize` it wraps
// instead, shrinking further (down to `wrapMinSize`) until its lines fit the box.
void ShrinkThenWrap(Text& t, float maxSize, float minSize, float wrapMinSize);

// Gives every text the size the longest of them fits at on one line (not below `minSize`); a text
// that does not fit at that size wraps and shrinks on its own.
void ShareOneLineSize(const std::vector<Text*>& texts, float maxSize, float minSize, float wrapMinSize);

} // namespace TextFit
