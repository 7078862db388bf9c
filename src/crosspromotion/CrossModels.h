#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/services/PictureDecoder.h"

namespace NewCrossPromotion {

// A downloaded picture shared by the model and the images showing it; none until downloaded.
using CrossSprite = std::shared_ptr<const Picture>;
// A downloaded text; none until its file arrived.
using CrossString = std::optional<std::string>;

inline bool Filled(const CrossString& s) { return s && !s->empty(); }

// The full-screen picture of one promoted app.
struct InterModel {
    CrossSprite content;
    CrossString andLink, iosLink, appName, playColorCode;
    bool IsDownDone() const {
        return content && Filled(andLink) && Filled(iosLink) && Filled(appName) && Filled(playColorCode);
    }
};

// The full-screen video of one promoted app; `videoPath` is the local file.
struct VideoModel {
    CrossString videoPath, andLink, iosLink, appName, playColorCode;
    bool IsDownDone() const {
        return Filled(videoPath) && Filled(andLink) && Filled(iosLink) && Filled(appName) &&
               Filled(playColorCode);
    }
};

// A sliding banner with the app's icon.
struct BannerModel {
    CrossSprite appIcon, bannerBg;
    CrossString andLink, iosLink;
    bool IsDownDone() const { return appIcon && bannerBg && Filled(andLink) && Filled(iosLink); }
};

// One entry of an icon row; its name may be empty but must have arrived.
struct BannerIconModel {
    CrossSprite appIcon;
    CrossString appName, andLink, iosLink;
    bool IsAllDownloadDone() const {
        return appIcon && appName.has_value() && Filled(andLink) && Filled(iosLink);
    }
};

// The small video of the result view; its name is not required.
struct BannerVideoModel {
    CrossString videoPath, andLink, iosLink, appName;
    bool IsDownDone() const { return Filled(videoPath) && Filled(andLink) && Filled(iosLink); }
};

} // namespace NewCrossPromotion
