#pragma once
#include <string>
#include <string_view>

// Turns logical-order Arabic text into what a left-to-right text drawer can show: right-to-left visual
// order (per line) and contextual presentation forms, with the joining and shaping of GNU FriBidi.
class ArabicShaper {
public:
    enum class Mode {
        // Plain interface texts: diacritics (tashkeel) dropped, digits written as Eastern Arabic digits.
        Plain,
        // Texts with a number put in: diacritics kept, Western digits kept.
        Formatted,
    };

    // Shapes UTF-8 `text` in right-to-left mode; each '\n'-separated line is reordered on its own and
    // ill-formed UTF-8 becomes U+FFFD. Text without Arabic letters is only reordered. Direction marks and
    // isolates (a path kept left to right, say) steer the order and are left out of the result.
    static std::string Shape(std::string_view text, Mode mode);
    // True for the Arabic combining marks that the plain mode drops.
    static bool IsTashkeel(char32_t c);
};
