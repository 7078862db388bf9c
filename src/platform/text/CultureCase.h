#pragma once
#include <string>
#include <string_view>

// Upper-casing character by character for a culture ("tr-TR", "az", "en-US", ...), with ICU's case
// rules for that culture. A character whose upper case is not one single character (ß, ŉ, ǰ, ligatures)
// stays as it is, so a text keeps its length and every letter cell keeps one character.
class CultureCase {
public:
    // The upper case of `c` in `culture`, or `c` itself when that is not one character of the same
    // UTF-16 width; surrogate code points and values above U+10FFFF come back unchanged.
    static char32_t ToUpper(char32_t c, std::string_view culture);
    // Upper-cases UTF-16 text per character (a surrogate pair is one character; a lone surrogate is
    // kept); the result has the same number of UTF-16 units.
    static std::u16string ToUpper(std::u16string_view text, std::string_view culture);
    // Upper-cases UTF-8 text per character; ill-formed bytes are kept as they are.
    static std::string ToUpperUtf8(std::string_view text, std::string_view culture);
    // True when ToUpperUtf8 gives text back as it is in every culture: nothing in it has an upper case.
    static bool UpperInEveryCulture(std::string_view text);
};
