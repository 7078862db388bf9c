#pragma once
#include <cstdint>
#include <string>

#include "crosspromotion/CrossPromoType.h"
#include "platform/device/Device.h"

class Settings;
class Image;

namespace NewCrossPromotion {

// Where the catalogue lies and how its addresses are made.
class NewCrossPromotionUtil {
public:
    // The storage region for the device's system language; empty for the service's default.
    static std::string GetRegionEndPoint(SystemLanguage lang);
    // The catalogue folder for the system language, ending in "/".
    static std::string GetS3BucketName(SystemLanguage lang);
    // The region's endpoint from the settings ("/endpoints/crossPromotion/<region>" or ".../default"),
    // ending in "/", followed by the folder; empty when the setting is missing.
    static std::string GetCurRegionBaseURL(const Settings& settings, SystemLanguage lang);
    // base + "res/" + kind + "/" + the percent-encoded app + "/"; empty for an empty app.
    static std::string GetResourceBaseAppURL(const std::string& base, CrossPromoType kind,
                                             const std::string& appName);
    // "?t=" + whole seconds since 1970 (`unixSeconds`), so no cache serves an old copy.
    static std::string GetTimeStamp(int64_t unixSeconds);
    // "?t=" + now.
    static std::string GetTimeStamp();
    // The close button's built-in sprite.
    static std::string GetBtnCloseSprite() { return "art/btn_close.svg"; }
};

} // namespace NewCrossPromotion
