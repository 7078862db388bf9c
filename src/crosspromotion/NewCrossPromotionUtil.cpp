/*
 * Builds the web addresses of the cross-promotion catalogue out of the phone's language and the
 * settings. The language picks a region, whose endpoint is looked up in the settings, and
 * separately a folder; joined, they form the base under which each app's folder lies. Nothing is
 * kept between calls, and an empty string is the answer when a part is missing.
 */
#include "crosspromotion/NewCrossPromotionUtil.h"

#include <chrono>

#include "crosspromotion/CrossPromoText.h"
#include "platform/storage/Settings.h"

namespace NewCrossPromotion {

std::string NewCrossPromotionUtil::GetRegionEndPoint(SystemLanguage lang) {
    switch (lang) {
    case SystemLanguage::Korean:
        return "ap-northeast-2";
    case SystemLanguage::Japanese:
        return "ap-northeast-1";
    case SystemLanguage::Chinese:
        return "ap-southeast-1";
    default:
        return "";
    }
}

std::string NewCrossPromotionUtil::GetS3BucketName(SystemLanguage lang) {
    switch (lang) {
    case SystemLanguage::Korean:
        return "new-kvcrosspromotion-kr/";
    case SystemLanguage::Japanese:
        return "new-kvcrosspromotion-jp/";
    case SystemLanguage::ChineseSimplified:
        return "new-kvcrosspromotion-cn/";
    default:
        return "new-kvcrosspromotion-us/";
    }
}

std::string NewCrossPromotionUtil::GetCurRegionBaseURL(const Settings& settings, SystemLanguage lang) {
    std::string region = GetRegionEndPoint(lang);
    // With no region the key ends in "default"; Korean, for example, reads
    // "/endpoints/crossPromotion/ap-northeast-2".
    std::string endpoint =
        settings.GetString("/endpoints/crossPromotion/" + (region.empty() ? "default" : region));
    // Must come before back(), which is undefined on an empty string.
    if (endpoint.empty()) return "";
    if (endpoint.back() != '/') endpoint += '/';
    return endpoint + GetS3BucketName(lang);
}

// Joins `base` as it stands, so it must already end in "/", as GetCurRegionBaseURL leaves it.
std::string NewCrossPromotionUtil::GetResourceBaseAppURL(const std::string& base, CrossPromoType kind,
                                                         const std::string& appName) {
    if (appName.empty()) return "";
    return base + "res/" + std::string(CrossPromoTypeName(kind)) + "/" + PercentEncode(appName) + "/";
}

std::string NewCrossPromotionUtil::GetTimeStamp(int64_t unixSeconds) {
    return "?t=" + std::to_string(unixSeconds);
}

// Drops the fraction of a second, so two calls within the same second give the same stamp.
std::string NewCrossPromotionUtil::GetTimeStamp() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return GetTimeStamp(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

} // namespace NewCrossPromotion
