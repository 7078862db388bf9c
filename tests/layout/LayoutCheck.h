#pragma once
#include <string>
#include <vector>

#include "LayoutFault.h"
#include "platform/core/Math.h"
#include "platform/ui/TextPlacement.h"

class Runtime;

// Reads the interface as laid out now (rectangles, and each text's lines as the text renderer sets
// them) and finds texts whose ink leaves their box, their rendering or the screen, texts that run
// into each other or into an image, lines broken where the game's line breaking for the text's
// language would not break, and texts below the WCAG AA contrast against what is drawn behind them.
class LayoutCheck {
public:
    struct Where {
        std::string screen, lang, size;
    };
    // The faults of the interface laid out for an output of `screen` pixels. `where.lang` is the
    // interface language's column code ("en", "af", "zh-TW"); texts in another script (puzzle
    // texts) are broken by the rules of that script's language.
    static std::vector<LayoutFault> Find(Runtime& rt, Vec2 screen, const Where& where);
    // The line breaks of a placed text that the game's line breaking for its language would not
    // make, each told as the two lines ("無料で60コイ / ン").
    static std::vector<std::string> BadBreaks(const TextPlacement& text, const std::string& lang);
    // The WCAG contrast ratio of two opaque colours (1 to 21).
    static float Contrast(Color a, Color b);
    // The language (BCP 47) whose rules break a text shown in the interface language `lang`.
    static std::string BreakLanguage(const std::string& lang, const std::u32string& text);
    // Where BreakLines for `language` lets a line start in `text` (as laid out, right-to-left text
    // in visual order): element i for a break before character i, one more than the text's length.
    static std::vector<bool> BreakOpportunities(const std::u32string& text, const std::string& language);
};
