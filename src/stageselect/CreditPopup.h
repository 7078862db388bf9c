#pragma once
#include <string>
#include <vector>

#include "gameui/ThemedPopup.h"

class Button;
class CheckCloudActivatePopup;
class Text;

// The settings popup: one button per content language, the credits, the cloud check and the
// version line.
class CreditPopup : public ThemedPopup {
public:
    Ref<Text> langaugeText;
    Ref<Text> creditText;
    Ref<Text> creditPeopleText;
    std::string japCreditFont = "japanFont";
    std::string engCreditFont = "englishFont";
    // One per content language in value order from English (index i is value i + 1).
    std::vector<Ref<Button>> buttons;
    Ref<CheckCloudActivatePopup> _checkCloudActivatePopup;
    Ref<Object> _activateCheckButton;
    Ref<Text> _buttonDescText;
    Ref<Text> _checkButtonText;
    Ref<Text> _versionText;

    // The current language's button in one orange, the others in another; the nested cloud check
    // prepared; the cloud section laid out for the platform.
    void PreInit() override;
    // Headings, credits (in the credit font of the system language) and the version line.
    void SetTexts() override;
    // A language button: switches to that content language and restarts the flow; the language in
    // use and unknown keys do nothing.
    void OnPressedCountryButton(const std::string& country);
    // Opens the nested cloud check.
    void OnPressedCheckCloudActvationButton();
    // On a desktop with its own cloud texts: the section's line for the cloud as it is now.
    void ShowDesktopCloudSummary();
};
