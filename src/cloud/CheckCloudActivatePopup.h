#pragma once
#include <string>

#include "gameui/BasePopup.h"

class Text;

// Tells the player whether cloud saving is active; nested in the settings popup and shown by its
// cloud button, outside the popup stack. Off iPhones it offers the sign-in while there is no account.
class CheckCloudActivatePopup : public BasePopup {
public:
    Ref<Object> _androidSection;
    Ref<Object> _iosSection;
    Ref<Text> _iosActivateText;
    Ref<Text> _andActivateText;
    Ref<Object> _googleLoginButton;

    // The base show, then the section of this platform with the saving state.
    void ShowPopup() override;
    // The sign-in button: signs in again; the user-change event then settles the state and the flag.
    void OnPressedGooglePlayLoginButton();
    // Its close button: hides it.
    void OnPressedCloseButton();
};

// The cloud term `term` in the interface language of the run of `text` ("" when no localisation is
// installed), setting the font of `text`.
std::string CloudTerm(const std::string& term, Text& text);
