#pragma once
#include <string>

#include "platform/render/TextStyle.h"

// What tells one rendering of a text from another: the text and every field of its style.
std::string TextKey(const std::string& utf8, const TextStyle& style);
// The key without what scales with the pixel size: renderings in one family differ only in size.
std::string TextFamilyKey(const std::string& utf8, const TextStyle& style);
