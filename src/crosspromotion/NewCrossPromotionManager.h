#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crosspromotion/CrossModels.h"
#include "crosspromotion/CrossPromoText.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/HttpClient.h"

namespace NewCrossPromotion {

class CrossIntersitial;
class CrossVideo;
class BannerVideo;

// The run's cross-promotion: downloads the catalogue at start-up, one request after another, into
// one model per kind, and hands complete models to the registered presenters. Lives for the run (the
// boot makes it).
class NewCrossPromotionManager : public Component {
public:
    std::string appName; // empty: the product name
    bool downInter = true, downVideo = true, downBanner = false, downBannerIcon = false,
         downBannerVideo = true;

    std::vector<BannerIconModel> bannerIconModelList;
    std::function<void(const std::vector<BannerIconModel>&)> onDownloadDoneBannerIconAction;
    std::function<void(const BannerModel&)> onDownloadDoneBannerAction;

    // Limits of each kind of request, and the largest picture side we decode.
    HttpLimits textLimits = Limits(20, 64u << 10);
    HttpLimits pictureLimits = Limits(30, 8u << 20);
    HttpLimits videoLimits = Limits(90, 48u << 20);
    int maxPictureSide = 2048;

    void Awake() override;

    // The whole load, step after step; IsDownDone turns true at its end (not after a malformed list).
    Routine InitNewCrossPromotionManager(bool interShow, bool videoShow, bool bannerVideoShow);
    // Waits for the load, then registers `inter` and binds the picture if it is complete.
    Routine WaitForSetNewInter(CrossIntersitial* inter, bool isShowNow);
    // Waits for the load, then registers `video` and binds the video if it is complete.
    Routine WaitForSetNewVideo(CrossVideo* video, bool isShowNow);
    // Registers the result view's video and binds it (hidden) when complete.
    void SetNewBannerVideo(BannerVideo* bVideo);
    // Registers `inter` now and binds the picture if it is complete.
    void SetNewInter(CrossIntersitial* inter, bool isShowNow);
    // Registers `video` now and binds the video if it is complete.
    void SetNewVideo(CrossVideo* video, bool isShowNow);
    // Shows the registered picture when its model is complete.
    void ShowIntersitial();
    // Waits up to `waitForDownloadTime` seconds for the video, then plays it when complete.
    Routine ShowVideo(float waitForDownloadTime);
    // Plays the registered result-view video when its model is complete.
    void ShowBannerVideo();
    // Forgets a kind's presenter and model.
    void ReleaseAssets(CrossPromoType crossPromoType);

    const std::shared_ptr<InterModel>& CurInterModel() const { return curInterModel_; }
    const std::shared_ptr<VideoModel>& CurVideoModel() const { return curVideoModel_; }
    const std::shared_ptr<BannerModel>& CurBannerModel() const { return curBannerModel_; }
    const std::shared_ptr<BannerVideoModel>& CurBannerVideoModel() const { return curBannerVideoModel_; }
    bool IsDownDone() const { return isDownDone_; }
    CrossIntersitial* crossIntersitial() const { return crossIntersitial_.get(); }
    CrossVideo* crossVideo() const { return crossVideo_.get(); }
    BannerVideo* bannerVideo() const { return bannerVideo_.get(); }
    const CrossAppDic& crossAppDic() const { return _crossAppDic; }
    // The catalogue's base address (region endpoint and folder), fixed at the start of each load.
    const std::string& baseUrl() const { return baseUrl_; }

private:
    void InitCrossAppDic();
    Routine DownloadPromoList(std::string myAppName);
    Routine PrepareCrossVideo(bool videoShow);
    Routine DownloadInter(bool interShow);
    Routine DownloadBanner();
    Routine PrepareBannerVideo(bool bannerVideoShow);
    Routine DownloadBannerIcon();
    Routine DownloadString(std::string downloadUrl);
    Routine DownloadImage(std::string downloadUrl);
    // Downloads "content.mp4" of `appBase` into the data folder's `fileName`; the path or nothing.
    Routine DownloadVideo(std::string appBase, std::string fileName, std::string* pathOut);
    // One app drawn uniformly from the kind's list.
    std::string DrawApp(CrossPromoType kind);
    // The text files that follow a kind's picture or video, in their order: "app_name.txt" into
    // `name` and "play_color.txt" into `colour` where given, then "app_link.txt" into the links.
    // The targets outlive the routine: the caller awaits it.
    Routine DownloadTexts(std::string appBase, CrossString* name, CrossString* colour, CrossString* andLink,
                          CrossString* iosLink);

    static HttpLimits Limits(double totalSeconds, size_t maxBytes) {
        HttpLimits l;
        l.totalTimeoutSeconds = totalSeconds;
        l.maxBytes = maxBytes;
        return l;
    }

    bool promoListOk_ = true;
    std::string _curDownloadString;
    CrossSprite _curDownloadSprite;
    std::shared_ptr<InterModel> curInterModel_;
    std::shared_ptr<VideoModel> curVideoModel_;
    std::shared_ptr<BannerModel> curBannerModel_;
    std::shared_ptr<BannerVideoModel> curBannerVideoModel_;
    Ref<CrossIntersitial> crossIntersitial_;
    Ref<CrossVideo> crossVideo_;
    Ref<BannerVideo> bannerVideo_;
    bool isDownDone_ = false;
    CrossAppDic _crossAppDic;
    std::string baseUrl_;
};

} // namespace NewCrossPromotion
