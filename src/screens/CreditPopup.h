#pragma once
#include "screens/ThemedPopup.h"

class Text;

// The settings popup's credits: who made the game and the version.
class CreditPopup : public ThemedPopup {
public:
    Ref<Text> creditText;
    Ref<Text> creditPeopleText;
    Ref<Text> _versionText;

    void SetTexts() override;
};
