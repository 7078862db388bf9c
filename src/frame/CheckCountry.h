#pragma once
#include "base/CountryType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;
class Object;

// The first-start language chooser: English, or the phone's own language (Korean or Japanese).
class CheckCountry : public Component {
public:
    Ref<Text> titleText;
    Ref<Text> englishText;
    Ref<Text> koreanText;
    Ref<Text> japanText;
    Ref<Object> korObj;
    Ref<Object> japObj;

    // Prepares the chooser for the phone's language `ct` (Korean or Japanese).
    void InitCheckCountry(CountryType ct);
};
