/*
 * Tells the player whether cloud saving is active, in the words meant for the device's platform.
 * ShowPopup reads the cloud user's account status, fills one of two sections and switches on that
 * section alone. CloudTerm supplies the wording together with a font that suits it.
 */
#include "screens/CheckCloudActivatePopup.h"

#include "frame/CountryManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"

// Returns an empty string and leaves the font alone when there is no Localization service. `text`
// may be null when just the wording is wanted.
std::string CloudTerm(const std::string& term, Text* text) {
    Localization* l = Runtime::Current().services.Find<Localization>();
    if (!l) return "";
    std::string s = l->GetTerm(term);
    if (text) text->font = CountryManager::Instance()->GetCurrFont(s);
    return s;
}

void CheckCloudActivatePopup::ShowPopup() {
    BasePopup::ShowPopup();
    if (_androidSection) _androidSection->SetActive(false);
    if (_iosSection) _iosSection->SetActive(false);
    // Saving works while the platform's cloud user is available.
    auto* cloud = runtime().services.Find<CloudKeyValueStore>();
    // A missing cloud service counts as inactive, and the && keeps it from being dereferenced.
    const bool active = cloud && cloud->ActiveUser().accountStatus == CloudAccountStatus::Available;
    // Any platform other than IPhone, desktop included, falls to the Android section.
    if (runtime().device.platform == DevicePlatform::IPhone) {
        if (_iosActivateText)
            _iosActivateText->text = CloudTerm(
                active ? "activationCloudDesc_iOS" : "deativationCloudDesc_iOS", _iosActivateText.get());
        if (_iosSection) _iosSection->SetActive(true);
    } else {
        if (_andActivateText)
            _andActivateText->text = CloudTerm(
                active ? "activationCloudDesc_And" : "deativationCloudDesc_And", _andActivateText.get());
        if (_androidSection) _androidSection->SetActive(true);
    }
}

void CheckCloudActivatePopup::OnPressedCloseButton() { HidePopup(); }
