/*
 * Looks up localised texts, prepares them for display and answers small questions about the screen
 * and the player's progress. A lookup for an element fetches the text, fills in a value if there
 * is one, picks the font and shapes the result; a lookup without an element skips the font. No
 * state is kept here: services come from the run's registry at each call.
 */
#include "frame/GameUtil.h"

#include <stdexcept>

#include "frame/ChallengingLevel.h"
#include "frame/CountryManager.h"
#include "frame/ScreenFlow.h"
#include "frame/TutorialPlaces.h"
#include "platform/core/Runtime.h"
#include "platform/services/Texts.h"
#include "platform/text/ArabicShaper.h"
#include "platform/ui/Text.h"

namespace {
const CountryManager& Country(Runtime& rt) { return rt.services.Get<CountryManager>(); }

// Shaping follows the phone's system language, not the content language that the tutorial lookup
// uses.
bool ArabicPhone(Runtime& rt) { return Country(rt).systemLanguage() == SystemLanguage::Arabic; }

// Rejects a null element with an exception before any text is looked up.
Runtime& RunOf(Text* text) {
    if (!text) throw std::invalid_argument("a text lookup for an element needs the element");
    return text->runtime();
}

std::string Formatted(Runtime& rt, const std::string& key, const std::string& value) {
    std::string s = rt.services.Get<Texts>().Get(key);
    // The search resumes after the inserted value, so a value that itself contains "XX" cannot
    // loop forever. With "12", the text "XX/XX" becomes "12/12", the second search starting at
    // index 2.
    for (size_t at = s.find("XX"); at != std::string::npos; at = s.find("XX", at + value.size()))
        s.replace(at, 2, value);
    return s;
}

std::string ShapedPlain(Runtime& rt, std::string s) {
    // Right-to-left, joined forms; plain texts drop the diacritics and use Eastern Arabic digits.
    if (ArabicPhone(rt)) return ArabicShaper::Shape(s, ArabicShaper::Mode::Plain);
    return s;
}

std::string ShapedFormatted(Runtime& rt, std::string s) {
    // Formatted texts keep the diacritics and the Western digits of the number.
    if (ArabicPhone(rt)) return ArabicShaper::Shape(s, ArabicShaper::Mode::Formatted);
    return s;
}
} // namespace

std::string GameUtil::GetTextValue(const std::string& key, Text* text) {
    Runtime& rt = RunOf(text);
    std::string s = rt.services.Get<Texts>().Get(key);
    // The font is chosen from the unshaped text, and must be chosen before the next line moves
    // that text away.
    text->font = Country(rt).GetCurrFont(s);
    return ShapedPlain(rt, std::move(s));
}

std::string GameUtil::GetTextValue(Runtime& rt, const std::string& key) {
    return ShapedPlain(rt, rt.services.Get<Texts>().Get(key));
}

std::string GameUtil::GetFormatedTextValue(const std::string& key, int value, Text* text) {
    return GetFormatedTextValue(key, std::to_string(value), text);
}

std::string GameUtil::GetFormatedTextValue(const std::string& key, const std::string& value, Text* text) {
    Runtime& rt = RunOf(text);
    std::string s = Formatted(rt, key, value);
    text->font = Country(rt).GetCurrFont(s);
    return ShapedFormatted(rt, std::move(s));
}

std::string GameUtil::GetFormatedTextValue(Runtime& rt, const std::string& key, int value) {
    return ShapedFormatted(rt, Formatted(rt, key, std::to_string(value)));
}

bool GameUtil::IsSelectLanguegePackCountry(CountryType ct) {
    return ct == CountryType::Korean || ct == CountryType::Japanese;
}

// The casts keep the division from being done in integers, where 1080 / 2340 would be 0. That
// screen gives about 590.8, cut to 590.
int GameUtil::GetNormalizedWidth(const Device& d) {
    return static_cast<int>(static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) * 1280.f);
}

// 1125 x 2436 has a ratio of about 0.46 and gives 0; 1080 x 1920 has 0.5625 and gives 1.
float GameUtil::GetScaleMatch(const Device& d) {
    return static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) < 0.55f ? 0.f : 1.f;
}

// Both sides must match exactly in portrait order, so 2436 x 1125 gives false.
bool GameUtil::IsIphoneX(const Device& d) {
    static const int sizes[][2] = {{1125, 2436}, {828, 1792},  {1242, 2688},
                                   {1080, 2340}, {1170, 2532}, {1284, 2778}};
    for (auto& s : sizes)
        if (d.screenWidth == s[0] && d.screenHeight == s[1]) return true;
    return false;
}

bool GameUtil::IsLastStage(Runtime& rt) {
    return rt.services.Get<ScreenFlow>().Place() == rt.services.Get<ChallengingLevel>().LastStageLevel();
}

TutorialStep GameUtil::IsTutorialLevel(Runtime& rt, StageLevel sl) {
    return rt.services.Get<TutorialPlaces>().TutorialAt(Country(rt).currCountryType(), sl);
}

bool GameUtil::IsShowNativeReview(StageLevel lastStage) {
    return lastStage == StageLevel{0, 30} || lastStage == StageLevel{4, 0} || lastStage == StageLevel{10, 6};
}
