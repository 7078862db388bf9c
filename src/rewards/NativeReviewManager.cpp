#include "rewards/NativeReviewManager.h"

#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Alert.h"

void NativeReviewManager::Awake() {
    email = runtime().services.Get<Settings>().GetString("/feedbackAddress");
}

void NativeReviewManager::ShowNativeReview() {
    Runtime& rt = runtime();
    AlertContent content;
    content.title = GameUtil::GetTextValue(rt, "reviewTitle");
    content.message = GameUtil::GetTextValue(rt, "reviewDesc");
    Ref<NativeReviewManager> self = this;
    content.buttons = {{kFeedbackButton, GameUtil::GetTextValue(rt, "reviewFeedback"), [self] {
                            if (self) self->SendEmail();
                        }}};
    // A desktop without a page to rate the game on offers no rate button rather than one that does nothing.
    const bool canRate = rt.device.platform != DevicePlatform::Desktop ||
                         !MarketURL(rt.services.Get<Settings>(), rt.device.platform).empty();
    if (canRate)
        content.buttons.push_back({kRateButton, GameUtil::GetTextValue(rt, "reviewRate"), [self] {
                                       if (self) self->OpenMarketURL();
                                   }});
    content.buttons.push_back({kCloseButton, GameUtil::GetTextValue(rt, "reviewClose"), nullptr});
    content.cancelButton = int(content.buttons.size()) - 1;
    // The phone's interface language picks the face; Latin texts get the bold title the phones use.
    const CountryManager& country = GameContext::Of(rt).country;
    content.font = country.GetCurrFont(content.message);
    content.titleFont = content.font == country.englishFont ? "englishBoldFont" : content.font;
    Alert::Show(rt, std::move(content));
}

std::string NativeReviewManager::MarketURL(const Settings& s, DevicePlatform platform) {
    if (platform == DevicePlatform::IPhone) return s.GetString("/storeLinks/ios");
    if (platform == DevicePlatform::Desktop) return s.GetString("/storeLinks/reviewDesktop");
    // The Android page is the store's page of the package: the link names it where "{package}" stands.
    std::string link = s.GetString("/storeLinks/android");
    const std::string package = s.GetString("/storeLinks/androidPackage");
    constexpr std::string_view kSlot = "{package}";
    if (auto at = link.find(kSlot); at != std::string::npos) link.replace(at, kSlot.size(), package);
    return link;
}

void NativeReviewManager::OpenMarketURL() {
    Device& device = runtime().device;
    if (std::string url = MarketURL(runtime().services.Get<Settings>(), device.platform); !url.empty())
        device.OpenURL(url);
}

void NativeReviewManager::SendEmail() {
    const std::string subject, body; // left empty: the player writes their own
    runtime().device.OpenURL("mailto:" + email + "?subject=" + subject + "&body=" + body);
}
