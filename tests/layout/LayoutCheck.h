#pragma once
#include <string>
#include <vector>

#include "LayoutFault.h"
#include "platform/core/Math.h"
#include "platform/ui/TextPlacement.h"

class Runtime;

// Reads the interface as laid out now (rectangles, and each text's lines as the text renderer sets
// them) and finds texts whose ink leaves their box, their rendering or the screen, texts that run
// into each other or into an image, lines broken where ICU's line breaker for the language would
// not break, and texts below the WCAG AA contrast against what is drawn behind them.
class LayoutCheck {
public:
    struct Where {
        std::string screen, lang, size;
    };
    // The faults of the interface laid out for an output of `screen` pixels. `where.lang` is the
    // interface language's column code ("en", "af", "zh-TW"); texts in another script (puzzle
    // texts) are broken by the rules of that script's language.
    static std::vector<LayoutFault> Find(Runtime& rt, Vec2 screen, const Where& where);
    // The line breaks of a placed text that ICU's line breaker for its language would not make, each
    // told as the two lines ("無料で60コイ / ン").
    static std::vector<std::string> BadBreaks(const TextPlacement& text, const std::string& lang);
    // The WCAG contrast ratio of two opaque colours (1 to 21).
    static float Contrast(Color a, Color b);
    // The ICU locale that line breaking of a text in the interface language `lang` follows.
    static std::string BreakLocale(const std::string& lang, const std::u32string& text);
    // Where ICU's line breaker for `locale` lets a line start in `text` (logical order): element i
    // for a line starting at character i, one more than the text's length.
    static std::vector<bool> BreakOpportunities(const std::u32string& text, const std::string& locale);
};
