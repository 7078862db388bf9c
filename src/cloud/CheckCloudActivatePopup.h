#pragma once
#include <functional>
#include <string>

#include "gameui/BasePopup.h"

class Text;

// Tells the player whether cloud saving is active; nested in the settings popup and shown by its
// cloud button, outside the popup stack. Off iPhones it offers the sign-in while there is no account;
// on a desktop it says where progress is mirrored and offers to try the folder or server again.
class CheckCloudActivatePopup : public BasePopup {
public:
    Ref<Object> _androidSection;
    Ref<Object> _iosSection;
    Ref<Text> _iosActivateText;
    Ref<Text> _andActivateText;
    Ref<Object> _googleLoginButton;
    // The dimming over the popup this one is nested in, shown with it (may be absent).
    Ref<Object> dimming;
    // Told after a retry has been answered, so what shows the state elsewhere can follow.
    std::function<void()> onRetryAnswered;

    // On a desktop with its own cloud texts, room for the longer ones.
    void PreInit() override;

    // The dimming, the base show, then the section of this platform with the saving state.
    void ShowPopup() override;
    // The base hide, the dimming with it.
    void HidePopup() override;
    // The sign-in button: signs in again; the user-change event then settles the state and the flag.
    void OnPressedGooglePlayLoginButton();
    // The desktop's retry button: connects again, shows "Connecting…", then what happened.
    void OnPressedRetryButton();
    // The sign-in button's press: the retry on a desktop with its own cloud texts, else the sign-in.
    void OnPressedLoginOrRetry();
    // Its close button: hides it.
    void OnPressedCloseButton();

private:
    // True on a desktop whose cloud is a folder, a server or none.
    bool DesktopTexts();
    // The desktop section's text, after the term `firstLineTerm` (none when empty), and the retry button.
    void ShowDesktopState(const char* firstLineTerm = "");
};

// The cloud text `logical` as `text` shows it: the font of `text` set, Arabic shaped right to left.
std::string CloudText(const std::string& logical, Text& text);
// The cloud term `term` in the interface language of the run of `text` ("" when no localisation is
// installed), as `text` shows it (CloudText).
std::string CloudTerm(const std::string& term, Text& text);
