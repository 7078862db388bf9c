#pragma once
#include "base/CountryType.h"
#include "platform/core/Component.h"

class Text;
class Object;

// The first-start language chooser: English, or the phone's own language (Korean or Japanese).
class CheckCountry : public Component {
public:
    Text* titleText = nullptr;
    Text* englishText = nullptr;
    Text* koreanText = nullptr;
    Text* japanText = nullptr;
    Object* korObj = nullptr;
    Object* japObj = nullptr;

    // Prepares the chooser for the phone's language `ct` (Korean or Japanese).
    void InitCheckCountry(CountryType ct);
};
