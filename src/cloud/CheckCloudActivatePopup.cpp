#include "cloud/CheckCloudActivatePopup.h"

#include "cloud/CloudServiceManager.h"
#include "frame/CountryManager.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"

std::string CloudTerm(const std::string& term, Text& text) {
    Runtime& rt = text.runtime();
    Localization* l = rt.services.Find<Localization>();
    if (!l) return "";
    std::string s = l->GetTerm(term);
    text.font = GameContext::Of(rt).country.GetCurrFont(s);
    return s;
}

void CheckCloudActivatePopup::ShowPopup() {
    BasePopup::ShowPopup();
    if (_androidSection) _androidSection->SetActive(false);
    if (_iosSection) _iosSection->SetActive(false);
    CloudServiceManager& cloud = GameContext::Of(runtime()).Get<CloudServiceManager>();
    if (runtime().device.platform == DevicePlatform::IPhone) {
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
    const CloudAccountStatus before = store.ActiveUser().accountStatus;
    store.Synchronise();
    if (before != CloudAccountStatus::Available) {
        const bool still = store.ActiveUser().accountStatus != CloudAccountStatus::Available;
        PlainPrefs& prefs = game.store.Prefs();
        prefs.SetInt(CloudServiceManager::GooglePlayFailLoginKey, still ? 1 : 0);
        prefs.Flush();
    }
}

void CheckCloudActivatePopup::OnPressedCloseButton() { HidePopup(); }
