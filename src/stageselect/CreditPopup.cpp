/*
 * Fills the settings popup and handles its buttons. PreInit colours the language buttons and lays
 * out the cloud section, in one way where DesktopCloudText applies and in another elsewhere, while
 * SetTexts writes the headings, credits and version. On the desktop branch the cloud line comes
 * from ShowDesktopCloudSummary, which runs again when the nested check reports an answered retry.
 * Widgets that were not set are skipped.
 */
#include "stageselect/CreditPopup.h"

#include <optional>

#include "cloud/CheckCloudActivatePopup.h"
#include "cloud/CloudServiceManager.h"
#include "cloud/DesktopCloudText.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// The button of the language in use, and the others.
constexpr const char* kCurrentColor = "AF6400";
constexpr const char* kOtherColor = "CC8200";

// Maps the key a language button was built with to its content language. The match is exact, so
// the spellings here have to equal the template's, "TraditionalChniese" included; any other key
// gives nullopt, which OnPressedCountryButton ignores.
std::optional<CountryType> LanguageOfKey(const std::string& key) {
    if (key == "Korean") return CountryType::Korean;
    if (key == "English") return CountryType::English;
    if (key == "Japanese") return CountryType::Japanese;
    if (key == "SimpleChinese") return CountryType::SimpleChniese;
    if (key == "TraditionalChniese") return CountryType::TraditionalChniese;
    return std::nullopt;
}
} // namespace

void CreditPopup::PreInit() {
    ThemedPopup::PreInit();
    const int current = static_cast<int>(GameContext::Of(runtime()).country.currCountryType());
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button* b = buttons[i].get();
        if (!b) continue;
        // Language values start at 1 and button indexes at 0: when the current value is 2, the
        // button at index 1 gets the current colour.
        const Color c = GameColor::hexToColor(int(i) + 1 == current ? kCurrentColor : kOtherColor);
        b->colors.normalColor = c;
        b->colors.highlightedColor = c;
    }
    if (_checkCloudActivatePopup) _checkCloudActivatePopup->PreInit();
    CloudKeyValueStore& store = GameContext::Of(runtime()).Get<CloudServiceManager>().Store();
    if (DesktopCloudText::Applies(runtime().device.platform, store.Place())) {
        if (_activateCheckButton) _activateCheckButton->SetActive(true);
        if (_buttonDescText) {
            // Two or three lines: where progress goes, or which folder or server cannot be used.
            _buttonDescText->rect().sizeDelta = {540, 110};
            _buttonDescText->rect().anchoredPosition = {0, 8};
            _buttonDescText->bestFit = true;
            _buttonDescText->minSize = 20;
        }
        if (_checkButtonText)
            _checkButtonText->text = CloudTerm("checkCloudActivation_And", *_checkButtonText);
        ShowDesktopCloudSummary();
        // The callback may run long after PreInit, so it holds a Ref and tests it before use
        // instead of capturing a bare pointer to the popup.
        Ref<CreditPopup> self = this;
        if (_checkCloudActivatePopup)
            _checkCloudActivatePopup->onRetryAnswered = [self] {
                if (self) self->ShowDesktopCloudSummary();
            };
        // The layout below would overwrite the position, text and button state just set, so the
        // desktop branch ends here.
        return;
    }
    const bool ios = runtime().device.platform == DevicePlatform::IPhone;
    if (_activateCheckButton) _activateCheckButton->SetActive(!ios);
    if (_buttonDescText) {
        // With the check button hidden on iOS the description moves up to 40; elsewhere it sits at
        // -20, over the button.
        _buttonDescText->rect().anchoredPosition = {0, ios ? 40.f : -20.f};
        _buttonDescText->text =
            CloudTerm(ios ? "gameDataSyncDesc_iOS" : "gameDataSyncDesc_And", *_buttonDescText);
    }
    if (_checkButtonText)
        _checkButtonText->text =
            CloudTerm(ios ? "checkCloudActivation_iOS" : "checkCloudActivation_And", *_checkButtonText);
}

void CreditPopup::ShowDesktopCloudSummary() {
    Localization* l = runtime().services.Find<Localization>();
    if (!_buttonDescText || !l) return;
    CloudKeyValueStore& store = GameContext::Of(runtime()).Get<CloudServiceManager>().Store();
    _buttonDescText->text =
        CloudText(DesktopCloudText::Summary(*l, store.Place(), store.ActiveUser()), *_buttonDescText);
}

void CreditPopup::SetTexts() {
    if (langaugeText) langaugeText->text = GameUtil::GetTextValue("gameLanguage", langaugeText.get());
    if (creditText) creditText->text = GameUtil::GetTextValue("credit", creditText.get());
    if (creditPeopleText) {
        creditPeopleText->text = GameUtil::GetTextValue("creditPeople", creditPeopleText.get());
        // The credit font follows the system language, not the content language chosen with the
        // buttons, so switching content to Japanese does not by itself select the Japanese font.
        creditPeopleText->font =
            GameContext::Of(runtime()).country.systemLanguage() == SystemLanguage::Japanese ? japCreditFont
                                                                                            : engCreditFont;
    }
    if (_versionText) _versionText->text = "Version v" + runtime().device.version;
}

void CreditPopup::OnPressedCountryButton(const std::string& country) {
    std::optional<CountryType> language = LanguageOfKey(country);
    if (!language) return;
    CountryManager& countries = GameContext::Of(runtime()).country;
    // Changing the language restarts the flow, so a press on the one in use must stop here.
    if (*language == countries.currCountryType()) return;
    countries.ChangeCountryType(*language, true);
}

void CreditPopup::OnPressedCheckCloudActvationButton() {
    if (_checkCloudActivatePopup) _checkCloudActivatePopup->ShowPopup();
}
