#pragma once
#include "base/CountryType.h"

// The puzzle content that follows the content language: the word collection and the stage maps.
class LanguageContent {
public:
    virtual ~LanguageContent() = default;
    // Switches the word collection, then the stage maps, to a content language.
    virtual void SwitchTo(CountryType ct) = 0;
};
