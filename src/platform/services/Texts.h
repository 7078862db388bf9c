#pragma once
#include <string>

// Interface texts by key (the localisation tables), in the interface language of the moment.
class Texts {
public:
    virtual ~Texts() = default;
    // Selects the interface language by its table code ("en", "ko", "af" for Arabic, …).
    virtual void SetLanguage(const std::string& code) = 0;
    // The text of `key` in the selected language; English when that language lacks it, the key
    // itself when no language has it.
    virtual std::string Get(const std::string& key) = 0;
};
