#pragma once
#include <string>

#include "frame/CountryType.h"

class Text;

// Static helpers: text lookup with font choice, screen metrics, progress checks.
struct GameUtil {
    // The localised text of `key`; sets the element's font (the caller puts the text in).
    static std::string GetTextValue(const std::string& key, Text* text);
    // The same with every "XX" replaced by `value`; the font is set only when an element is given.
    static std::string GetFormatedTextValue(const std::string& key, int value, Text* text);
    // True for Korean and Japanese: the phones whose first start asks which puzzles to play.
    static bool IsSelectLanguegePackCountry(CountryType ct);
    // Screen width in units of a 1280-high reference canvas.
    static int GetNormalizedWidth();
    // 0 for tall, narrow screens (width ÷ height below 0.55), else 1.
    static float GetScaleMatch();
    // True on the six notched screen sizes.
    static bool IsIphoneX();
};
