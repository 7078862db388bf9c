/*
 * Builds the popup that reports the state of cloud saving in one of three layouts: desktop texts,
 * iPhone, or the rest. DesktopTexts makes the first choice from the platform and the store's
 * place, and the setup, the show and the button press ask it anew rather than keep the answer. The
 * desktop layout and the last one share a section, a label and a button, so the press has to
 * branch too. A retry goes through CloudServiceManager, and its answer comes back into
 * ShowDesktopState.
 */
#include "cloud/CheckCloudActivatePopup.h"

#include "cloud/CloudServiceManager.h"
#include "cloud/DesktopCloudText.h"
#include "frame/CountryManager.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/text/ArabicShaper.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"

std::string CloudText(const std::string& logical, Text& text) {
    const CountryManager& country = GameContext::Of(text.runtime()).country;
    // Setting the font is a side effect, and the font is chosen from the unshaped text, so `text`
    // has to be the label that will show the result.
    text.font = country.GetCurrFont(logical);
    // Right to left with joined letters; paths, addresses and ports keep their Western digits.
    if (country.systemLanguage() == SystemLanguage::Arabic)
        return ArabicShaper::Shape(logical, ArabicShaper::Mode::Formatted);
    return DesktopCloudText::WithoutIsolates(logical);
}

std::string CloudTerm(const std::string& term, Text& text) {
    Runtime& rt = text.runtime();
    Localization* l = rt.services.Find<Localization>();
    if (!l) return "";
    return CloudText(l->GetTerm(term), text);
}

bool CheckCloudActivatePopup::DesktopTexts() {
    CloudServiceManager& cloud = GameContext::Of(runtime()).Get<CloudServiceManager>();
    return DesktopCloudText::Applies(runtime().device.platform, cloud.Store().Place());
}

void CheckCloudActivatePopup::PreInit() {
    BasePopup::PreInit();
    if (!DesktopTexts()) return;
    // Where progress goes, why not and how to set it up take up to seven lines above the button.
    if (_andActivateText) {
        _andActivateText->rect().sizeDelta = {500, 290};
        _andActivateText->rect().anchoredPosition = {0, 65};
        _andActivateText->fontSize = 27;
        _andActivateText->bestFit = true;
        _andActivateText->minSize = 20;
    }
    if (_googleLoginButton) {
        _googleLoginButton->rect().anchoredPosition = {0, -125};
        if (Text* label = _googleLoginButton->Find("Title")
                              ? _googleLoginButton->Find("Title")->GetComponent<Text>()
                              : nullptr)
            label->text = CloudTerm("retryCloud_Desktop", *label);
    }
}

void CheckCloudActivatePopup::ShowDesktopState(const char* firstLineTerm) {
    CloudKeyValueStore& store = GameContext::Of(runtime()).Get<CloudServiceManager>().Store();
    const CloudPlace place = store.Place();
    const CloudUser user = store.ActiveUser();
    Localization* l = runtime().services.Find<Localization>();
    if (_andActivateText && l) {
        std::string text = DesktopCloudText::Detail(*l, place, user);
        // An empty term adds neither a line nor a break; with "retryFailed_Desktop" that term's
        // text stands above the detail, split from it by the line break.
        if (*firstLineTerm) text = l->GetTerm(firstLineTerm) + "\n" + text;
        _andActivateText->text = CloudText(text, *_andActivateText);
    }
    if (_googleLoginButton) _googleLoginButton->SetActive(DesktopCloudText::CanRetry(place, user));
    if (_androidSection) _androidSection->SetActive(true);
}

void CheckCloudActivatePopup::ShowPopup() {
    if (Object* dim = dimming.get()) dim->SetActive(true);
    BasePopup::ShowPopup();
    // Both sections go off first, so one left on by an earlier show can't stay beside the one
    // chosen below.
    if (_androidSection) _androidSection->SetActive(false);
    if (_iosSection) _iosSection->SetActive(false);
    CloudServiceManager& cloud = GameContext::Of(runtime()).Get<CloudServiceManager>();
    if (DesktopTexts()) {
        ShowDesktopState();
    } else if (runtime().device.platform == DevicePlatform::IPhone) {
        // The iPhone text follows the service's own state, while the branch for other devices asks
        // the store about the account.
        const bool active = cloud.CloudInitState == CloudServiceInitState::Success;
        if (_iosActivateText)
            _iosActivateText->text =
                CloudTerm(active ? "activationCloudDesc_iOS" : "deativationCloudDesc_iOS", *_iosActivateText);
        if (_iosSection) _iosSection->SetActive(true);
    } else {
        const bool active = cloud.Store().ActiveUser().accountStatus == CloudAccountStatus::Available;
        if (_andActivateText)
            _andActivateText->text =
                CloudTerm(active ? "activationCloudDesc_And" : "deativationCloudDesc_And", *_andActivateText);
        if (_googleLoginButton) _googleLoginButton->SetActive(!active);
        if (_androidSection) _androidSection->SetActive(true);
    }
}

void CheckCloudActivatePopup::OnPressedGooglePlayLoginButton() {
    GameContext& game = GameContext::Of(runtime());
    CloudKeyValueStore& store = game.Get<CloudServiceManager>().Store();
    Log::Info("[QZ] CLOUD USER ID: " + store.ActiveUser().id);
    // Read before the synchronisation so that the states before and after can be told apart. With
    // an account already available the flag stays as it is; otherwise 1 makes the next start skip
    // the sign-in and 0 lets it try.
    const CloudAccountStatus before = store.ActiveUser().accountStatus;
    store.Synchronise();
    if (before != CloudAccountStatus::Available) {
        const bool still = store.ActiveUser().accountStatus != CloudAccountStatus::Available;
        PlainPrefs& prefs = game.store.Prefs();
        prefs.SetInt(CloudServiceManager::GooglePlayFailLoginKey, still ? 1 : 0);
        prefs.Flush();
    }
}

void CheckCloudActivatePopup::OnPressedRetryButton() {
    // The waiting text is set before the call, since it would otherwise overwrite an answer that
    // arrives during the call.
    if (_andActivateText) _andActivateText->text = CloudTerm("retryingCloud_Desktop", *_andActivateText);
    // One try at a time: the button comes back with the answer if trying again can still help.
    if (_googleLoginButton) _googleLoginButton->SetActive(false);
    // The answer can come after the popup is gone; the Ref lets the callback notice that and drop
    // the answer.
    Ref<CheckCloudActivatePopup> self = this;
    GameContext::Of(runtime()).Get<CloudServiceManager>().RetryConnection([self](bool connected) {
        if (!self) return;
        self->ShowDesktopState(connected ? "retryConnected_Desktop" : "retryFailed_Desktop");
        if (self->onRetryAnswered) self->onRetryAnswered();
    });
}

void CheckCloudActivatePopup::OnPressedLoginOrRetry() {
    if (DesktopTexts())
        OnPressedRetryButton();
    else
        OnPressedGooglePlayLoginButton();
}

void CheckCloudActivatePopup::HidePopup() {
    BasePopup::HidePopup();
    if (Object* dim = dimming.get()) dim->SetActive(false);
}

void CheckCloudActivatePopup::OnPressedCloseButton() { HidePopup(); }
