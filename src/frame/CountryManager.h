#pragma once
#include <string>

#include "base/CountryType.h"
#include "platform/core/Component.h"
#include "platform/device/Device.h"

// Holds the content language for the running game, chooses fonts, and derives the interface
// language from the system language. Lives for the whole run (the boot makes it).
class CountryManager : public Component {
public:
    // Font assets (names in the font library), assigned when the screens are authored.
    std::string koreanFont = "koreanFont";
    std::string englishFont = "englishFont";
    std::string englishLightFont = "englishLightFont";
    std::string japanFont = "japanFont";
    std::string chinaFont = "chinaFont"; // Simplified Chinese
    std::string chinaTraditionalFont = "chinaTraditionalFont";

    CountryType currCountryType() const { return currCountryType_; }
    void SetCurrCountryType(CountryType ct) { currCountryType_ = ct; }

    // Content language suggested by the system language.
    CountryType GetCountryBySystemLanguage() const;
    // Selects the interface language from the system language.
    void SetLanguage();
    // The interface-language code in force ("en", "ko", "af" for Arabic, …).
    const std::string& languageCode() const { return languageCode_; }
    // Switches the content language: set, store (and send to the cloud when asked), switch the
    // collection and the stage maps, then restart the flow at Splash.
    void ChangeCountryType(CountryType newCT, bool isSaveWithCloud);
    // Steps 1–4 of the change, without loading Splash (the start-up applies languages this way).
    void ApplyCountryType(CountryType newCT, bool isSaveWithCloud);
    // Font for an interface text, by system language.
    const std::string& GetCurrFont(const std::string& source) const;
    // Font for a puzzle text, by content language.
    const std::string& GetCurrFontByCurrCountry(const std::string& source) const;
    // True for A–Z and a–z only.
    static bool IsEnglish(char16_t ch);
    // True for the three light texts.
    static bool IsLightString(const std::string& source);
    // The system language in force.
    SystemLanguage systemLanguage() const;

private:
    CountryType currCountryType_ = CountryType::None;
    std::string languageCode_ = "en";
};

// Interface-language code for a system language.
const char* InterfaceCodeFor(SystemLanguage lang);
