#pragma once
#include <string>

#include "base/CountryType.h"
#include "base/StageLevel.h"

struct Device;
class Runtime;
class Text;

// Which tutorial belongs to a level; AllClear means none.
enum class TutorialStep : int32_t { FirstStart = 0, TwoWordGen = 1, NoMatch = 2, AllClear = 3 };

// Static helpers: text lookup with font choice, screen metrics, progress checks.
struct GameUtil {
    // The localised text of `key` in the run of `text` (never null), whose font it sets; the caller
    // puts the text in.
    static std::string GetTextValue(const std::string& key, Text* text);
    // The localised text of `key` for no element (a notification, an alert's line).
    static std::string GetTextValue(Runtime& rt, const std::string& key);
    // The same with every "XX" replaced by `value`, setting the font of `text` (never null).
    static std::string GetFormatedTextValue(const std::string& key, int value, Text* text);
    // The same with a written value (a time of day) in place of every "XX".
    static std::string GetFormatedTextValue(const std::string& key, const std::string& value, Text* text);
    // The formatted text for no element.
    static std::string GetFormatedTextValue(Runtime& rt, const std::string& key, int value);
    // True for Korean and Japanese: the phones whose first start asks which puzzles to play.
    static bool IsSelectLanguegePackCountry(CountryType ct);
    // Screen width in units of a 1280-high reference canvas.
    static int GetNormalizedWidth(const Device& device);
    // 0 for tall, narrow screens (width ÷ height below 0.55), else 1.
    static float GetScaleMatch(const Device& device);
    // True on the six notched screen sizes.
    static bool IsIphoneX(const Device& device);
    // True when the level being played is the challenging level of the content language.
    static bool IsLastStage(Runtime& rt);
    // The tutorial of a level of the current content language.
    static TutorialStep IsTutorialLevel(Runtime& rt, StageLevel sl);
    // True at the three review points: (0, 30), (4, 0), (10, 6).
    static bool IsShowNativeReview(StageLevel lastStage);
};
