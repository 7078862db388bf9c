/*
 * Turns the phone's system language into an interface code and a suggested content language, and
 * applies content changes to the rest of the game. The two languages are independent: the
 * interface follows the system language, while the content language is stored state changed
 * through ApplyCountryType or the setter. Fonts are chosen by either one, depending on which kind
 * of text is drawn.
 */
#include "frame/CountryManager.h"

#include "frame/LanguageContent.h"
#include "frame/PlayerSettingsStore.h"
#include "frame/ScreenFlow.h"
#include "platform/core/Runtime.h"
#include "platform/services/Texts.h"

SystemLanguage CountryManager::systemLanguage() const { return runtime().device.systemLanguage; }

CountryType CountryManager::GetCountryBySystemLanguage() const {
    switch (systemLanguage()) {
    case SystemLanguage::Korean:
        return CountryType::Korean;
    case SystemLanguage::Japanese:
        return CountryType::Japanese;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
        return CountryType::SimpleChniese;
    case SystemLanguage::ChineseTraditional:
        return CountryType::TraditionalChniese;
    default:
        return CountryType::English;
    }
}

// English and any language without a case of its own get "en".
const char* InterfaceCodeFor(SystemLanguage lang) {
    switch (lang) {
    case SystemLanguage::Arabic:
        return "af"; // the tables keep Arabic under "af"
    case SystemLanguage::French:
        return "fr";
    case SystemLanguage::German:
        return "de";
    case SystemLanguage::Indonesian:
        return "id";
    case SystemLanguage::Japanese:
        return "ja";
    case SystemLanguage::Korean:
        return "ko";
    case SystemLanguage::Portuguese:
        return "pt";
    case SystemLanguage::Russian:
        return "ru";
    case SystemLanguage::Spanish:
        return "es";
    case SystemLanguage::Thai:
        return "th";
    case SystemLanguage::Turkish:
        return "tr";
    case SystemLanguage::Vietnamese:
        return "vi-VN";
    case SystemLanguage::ChineseSimplified:
        return "zh-CN";
    case SystemLanguage::ChineseTraditional:
        return "zh-TW";
    default:
        return "en";
    }
}

void CountryManager::SetLanguage() {
    languageCode_ = InterfaceCodeFor(systemLanguage());
    runtime().services.Get<Texts>().SetLanguage(languageCode_);
}

// The field is set first, so whatever asks for the current language during the store or the
// content switch already sees the new one.
void CountryManager::ApplyCountryType(CountryType newCT, bool isSaveWithCloud) {
    currCountryType_ = newCT;
    runtime().services.Get<PlayerSettingsStore>().StoreCountry(newCT, isSaveWithCloud);
    runtime().services.Get<LanguageContent>().SwitchTo(newCT);
}

void CountryManager::ChangeCountryType(CountryType newCT, bool isSaveWithCloud) {
    ApplyCountryType(newCT, isSaveWithCloud);
    // Comes last, so that Splash starts with the new content in place.
    runtime().services.Get<ScreenFlow>().ToSplash();
}

bool CountryManager::IsEnglish(char16_t ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

// Matches the whole text and its case: "Next Level" is light, "Next level" is not.
bool CountryManager::IsLightString(const std::string& s) {
    return s == "Reward" || s == "Next Level" || s == "Collecting reward";
}

static bool StartsWithLatin(const std::string& s) {
    // Looks at the first byte only. In UTF-8 a Hangul syllable starts with a byte from 0xEA to
    // 0xED, so it is not Latin; neither is an empty text, or one starting with a digit.
    return !s.empty() && CountryManager::IsEnglish(static_cast<unsigned char>(s[0]));
}

const std::string& CountryManager::GetCurrFont(const std::string& source) const {
    switch (systemLanguage()) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
        return chinaFont;
    case SystemLanguage::ChineseTraditional:
        return chinaTraditionalFont;
    case SystemLanguage::Japanese:
        return japanFont;
    case SystemLanguage::Korean:
        // On a Korean phone "Reward" goes on to the English case and gets the light font, "Reward
        // 2" gets the regular English font, and a text starting in Hangul stops here. The result
        // refers to the member itself, so it lives only as long as this manager.
        if (!StartsWithLatin(source)) return koreanFont;
        [[fallthrough]];
    case SystemLanguage::English:
        return IsLightString(source) ? englishLightFont : englishFont;
    default:
        return englishFont;
    }
}

// Follows the same Latin rule as GetCurrFont but by content language; before one is set (None) the
// answer is the English font.
const std::string& CountryManager::GetCurrFontByCurrCountry(const std::string& source) const {
    switch (currCountryType_) {
    case CountryType::Korean:
        if (!StartsWithLatin(source)) return koreanFont;
        [[fallthrough]];
    case CountryType::English:
        return IsLightString(source) ? englishLightFont : englishFont;
    case CountryType::Japanese:
        return japanFont;
    case CountryType::SimpleChniese:
        return chinaFont;
    case CountryType::TraditionalChniese:
        return chinaTraditionalFont;
    default:
        return englishFont;
    }
}
