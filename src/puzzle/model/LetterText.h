#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Measuring and splitting UTF-8 text in the units the grid uses: one letter is one UTF-16 code unit.
namespace LetterText {

// True when the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// True when the text is well-formed UTF-8 and every character lies in the Basic Multilingual Plane.
bool IsBmpOnly(std::string_view text);

// The length in UTF-16 code units (a character outside the BMP counts two); ill-formed bytes count one each.
std::size_t Utf16Length(std::string_view text);

// The text cut into its characters, each as its own UTF-8 string; an ill-formed byte is a piece of its own.
std::vector<std::string> SplitLetters(std::string_view text);

// The same cut, as views into text (no copies).
std::vector<std::string_view> SplitLetterViews(std::string_view text);

} // namespace LetterText
