#pragma once
#include <string>

// Decodes UTF-8 to code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& s);
// Encodes code points as UTF-8.
std::string EncodeUtf8(const std::u32string& s);
