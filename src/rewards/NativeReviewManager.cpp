#include "rewards/NativeReviewManager.h"

#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "platform/core/Runtime.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Alert.h"

namespace {
const Settings& GameSettings() { return Runtime::Current().services.Get<Settings>(); }
} // namespace

void NativeReviewManager::Awake() {
    if (!AwakeAsPersistent()) return;
    email = GameSettings().GetString("/feedbackAddress");
}

void NativeReviewManager::ShowNativeReview() {
    AlertContent content;
    content.title = GameUtil::GetTextValue("reviewTitle", nullptr);
    content.message = GameUtil::GetTextValue("reviewDesc", nullptr);
    Ref<NativeReviewManager> self = this;
    content.buttons = {
        {kFeedbackButton, GameUtil::GetTextValue("reviewFeedback", nullptr),
         [self] {
             if (self) self->SendEmail();
         }},
        {kRateButton, GameUtil::GetTextValue("reviewRate", nullptr),
         [self] {
             if (self) self->OpenMarketURL();
         }},
        {kCloseButton, GameUtil::GetTextValue("reviewClose", nullptr), nullptr},
    };
    content.cancelButton = 2;
    // The phone's interface language picks the face; Latin texts get the bold title the phones use.
    const CountryManager* country = CountryManager::Instance();
    content.font = country->GetCurrFont(content.message);
    content.titleFont = content.font == country->englishFont ? "englishBoldFont" : content.font;
    Alert::Show(runtime(), std::move(content));
}

std::string NativeReviewManager::MarketURL(DevicePlatform platform) {
    const Settings& s = GameSettings();
    if (platform == DevicePlatform::IPhone) return s.GetString("/storeLinks/ios");
    if (platform != DevicePlatform::Android) return "";
    // The Android page is the store's page of the package: the link names it where "{package}" stands.
    std::string link = s.GetString("/storeLinks/android");
    const std::string package = s.GetString("/storeLinks/androidPackage");
    constexpr std::string_view kSlot = "{package}";
    if (auto at = link.find(kSlot); at != std::string::npos) link.replace(at, kSlot.size(), package);
    return link;
}

void NativeReviewManager::OpenMarketURL() {
    Device& device = runtime().device;
    if (std::string url = MarketURL(device.platform); !url.empty()) device.OpenURL(url);
}

void NativeReviewManager::SendEmail() {
    const std::string subject, body; // left empty: the player writes their own
    runtime().device.OpenURL("mailto:" + email + "?subject=" + subject + "&body=" + body);
}
