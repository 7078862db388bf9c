/*
 * Loads the promotion catalogue and joins it to the views that show it. A load resets the lists,
 * reads the promotion list, then fetches one kind after another into models. The text and picture
 * downloads hand their results over through two shared members, so each must be awaited and its
 * result taken before the next one starts. Model and presenter may arrive in either order: a
 * finished download binds to a registered presenter, and registering a presenter binds a finished
 * model. Binding and showing first ask the model whether it is complete.
 */
#include "crosspromotion/NewCrossPromotionManager.h"

#include <stdexcept>

#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionUtil.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/services/VideoPlayer.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/RegularFile.h"
#include "platform/storage/Settings.h"
#include "platform/storage/TempFile.h"

namespace NewCrossPromotion {

namespace {

// True when the bytes open with an MP4 file-type box: a size, then "ftyp".
bool LooksLikeMp4(const std::string& bytes) { return bytes.size() >= 12 && bytes.compare(4, 4, "ftyp") == 0; }

// Writes `bytes` beside `path` under a temp name of its own, makes them durable, has `probe` (when
// given) play the written file, and only then renames it over `path`: a crash leaves the old video
// or the new one, never a torn one, a video that does not play never replaces one that does, and a
// planted link is never followed. Throws with the reason.
void WriteVideoFile(const std::string& path, const std::string& bytes, const VideoPlayers::Probe& probe) {
    PosixFileSystem fs;
    TempFile tmp(fs, path); // removed unless it moves into place
    auto fail = [&](const char* step, int rc) {
        throw std::runtime_error("cannot write " + path + " (" + step +
                                 "): " + RegularFile::Why(rc, bytes.size()));
    };
    if (int rc = tmp.Open()) fail("open", rc);
    if (int rc = tmp.Write(bytes)) fail("write", rc);
    // The bytes are finished on disk before the probe reads them and before the rename gives them
    // the final name.
    if (int rc = tmp.Finish()) fail("fsync", rc);
    if (probe)
        if (std::string why = probe(tmp.Path()); !why.empty())
            throw std::runtime_error("it does not play: " + why);
    if (int rc = tmp.MoveIntoPlace()) fail("rename", rc);
    const size_t slash = path.rfind('/');
    // The rename itself is durable only once the folder is synced. The folder of "/data/a.mp4" is
    // "/data"; for "/a.mp4" the slash is at 0 and one character is kept, giving "/"; a path
    // without a slash gives ".".
    if (int rc = fs.FsyncDir(slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1)))
        fail("sync folder", rc);
    TempFile::RemoveStale(fs, path);
}

const char kFail[] = "Download Fail.., link: ";

} // namespace

void NewCrossPromotionManager::Awake() {
    bannerIconModelList.clear();
    _crossAppDic.clear();
}

// Each kind to be filled needs its key here, even with an empty list: ParsePromoList does not
// switch to a kind the map does not hold.
void NewCrossPromotionManager::InitCrossAppDic() {
    _crossAppDic.clear();
    for (CrossPromoType t : {CrossPromoType::inter, CrossPromoType::banner, CrossPromoType::banner_icon,
                             CrossPromoType::video, CrossPromoType::banner_video})
        _crossAppDic[t] = {};
}

// One load from start to end, each kind awaited before the next. A kind is fetched only when its
// switch is on and its list has names; the show flags are passed on to the presenters at binding.
// A failed download does not stop the kinds after it, and isDownDone_ turns true even when nothing
// could be fetched, as long as the list was not malformed.
Routine NewCrossPromotionManager::InitNewCrossPromotionManager(bool interShow, bool videoShow,
                                                               bool bannerVideoShow) {
    // Set before the first wait, so routines waiting for a load do not take the previous result
    // for this one.
    isDownDone_ = false;
    InitCrossAppDic();
    if (appName.empty()) appName = runtime().device.productName;
    // The base follows the device's language at the start of each load.
    baseUrl_ = NewCrossPromotionUtil::GetCurRegionBaseURL(runtime().services.Get<Settings>(),
                                                          runtime().device.systemLanguage);
    co_await StartRoutine(DownloadPromoList(appName));
    if (!promoListOk_) co_return; // a malformed list ends the load here, IsDownDone stays false
    Log::Info("_crossAppDic. COUNT :" + std::to_string(_crossAppDic[CrossPromoType::video].size()));
    if (downVideo && !_crossAppDic[CrossPromoType::video].empty()) {
        // A new model for each load, so a presenter bound to the earlier one keeps its own while
        // this one fills. It is published unfilled so that ShowVideo can wait on it; IsDownDone
        // tells when it may be used.
        curVideoModel_ = std::make_shared<VideoModel>();
        co_await StartRoutine(PrepareCrossVideo(videoShow));
    }
    if (downInter && !_crossAppDic[CrossPromoType::inter].empty()) {
        curInterModel_ = std::make_shared<InterModel>();
        co_await StartRoutine(DownloadInter(interShow));
    }
    if (downBanner && !_crossAppDic[CrossPromoType::banner].empty()) {
        curBannerModel_ = std::make_shared<BannerModel>();
        co_await StartRoutine(DownloadBanner());
    }
    if (downBannerVideo && !_crossAppDic[CrossPromoType::banner_video].empty()) {
        curBannerVideoModel_ = std::make_shared<BannerVideoModel>();
        co_await StartRoutine(PrepareBannerVideo(bannerVideoShow));
    }
    if (downBannerIcon && !_crossAppDic[CrossPromoType::banner_icon].empty()) {
        bannerIconModelList.clear();
        co_await StartRoutine(DownloadBannerIcon());
        if (onDownloadDoneBannerIconAction) onDownloadDoneBannerIconAction(bannerIconModelList);
    }
    Log::Info("Download Done");
    isDownDone_ = true;
}

// An empty download and a malformed list end differently: the first leaves promoListOk_ true, so
// the load runs through with no apps and counts as done; the second stops it. Names read before
// the bad line stay in the map.
Routine NewCrossPromotionManager::DownloadPromoList(std::string myAppName) {
    promoListOk_ = true;
    co_await StartRoutine(
        DownloadString(baseUrl_ + "app_list/" + PercentEncode(myAppName) + "/promote_list.txt"));
    if (_curDownloadString.empty()) co_return; // no list: every kind stays empty
    PromoListResult r = ParsePromoList(_curDownloadString, myAppName, _crossAppDic);
    for (const std::string& name : r.skippedUnsafe)
        Log::Warn("Skipped an app name that is unsafe in an address: " + name);
    if (!r.ok) {
        Log::Error("Malformed promotion list, stopped at line " + std::to_string(r.stopLine));
        promoListOk_ = false;
    }
}

std::string NewCrossPromotionManager::DrawApp(CrossPromoType kind) {
    const auto& list = _crossAppDic[kind];
    if (list.empty()) return "";
    return list[static_cast<size_t>(runtime().random.Range(0, static_cast<int>(list.size())))];
}

// Null for `name` or `colour` skips that file; the links are fetched on every call and need both
// pointers. They are written after waits, so what they point to has to live in the caller's frame
// or in a model that frame holds.
Routine NewCrossPromotionManager::DownloadTexts(std::string appBase, CrossString* name, CrossString* colour,
                                                CrossString* andLink, CrossString* iosLink) {
    if (name) {
        co_await StartRoutine(DownloadString(appBase + "app_name.txt"));
        *name = CapText(_curDownloadString, kMaxAppNameCodePoints);
    }
    if (colour) {
        co_await StartRoutine(DownloadString(appBase + "play_color.txt"));
        *colour = _curDownloadString;
    }
    co_await StartRoutine(DownloadString(appBase + "app_link.txt"));
    // Both links are set or neither, so a bad second line also keeps back a good first one.
    if (auto links = ReadAppLink(_curDownloadString)) {
        *andLink = links->first;
        *iosLink = links->second;
    } else {
        Log::Warn("Store links unreadable or not openable: the app stays hidden");
    }
}

// Fetches a video, stores it under `fileName` and reports through `pathOut`, which is cleared
// first and set only once the write has succeeded. The callers take an empty path as failure and
// stop there.
Routine NewCrossPromotionManager::DownloadVideo(std::string appBase, std::string fileName,
                                                std::string* pathOut) {
    pathOut->clear();
    std::string link = appBase + "content.mp4" + NewCrossPromotionUtil::GetTimeStamp();
    // Results are made first and awaited apart: temporaries inside a co_await trip g++ 12.
    Async<HttpResponse> r = runtime().services.Get<HttpClient>().Get(this, link, videoLimits);
    co_await r;
    if (!r.finished()) {
        Log::Error(kFail + link);
        Log::Warn("  because: " + r.error());
        co_return;
    }
    std::string bytes = r.TakeValue().body;
    if (!LooksLikeMp4(bytes)) {
        Log::Error(kFail + link);
        Log::Warn("  because: the bytes are not an MP4 file");
        co_return;
    }
    std::string path = runtime().device.persistentDataPath + "/" + fileName;
    // Played on the worker before it is kept: a file that only starts like an MP4 never replaces a
    // good one (with no players, nothing plays it either).
    VideoPlayers* players = runtime().services.Find<VideoPlayers>();
    VideoPlayers::Probe probe = players ? players->MakeProbe() : nullptr;
    // Runs on a worker, so it owns what it needs and does not touch this object. An exception from
    // WriteVideoFile comes back as w.error().
    auto write = [path, bytes = std::move(bytes), probe = std::move(probe)] {
        WriteVideoFile(path, bytes, probe);
    };
    Async<void> w = runtime().work.Run(this, std::move(write));
    co_await w;
    if (!w.finished()) {
        Log::Error("Video not kept, link: " + link + " (" + w.error() + "); the one from before stays");
        co_return;
    }
    *pathOut = path;
}

Routine NewCrossPromotionManager::PrepareCrossVideo(bool videoShow) {
    // The local pointer keeps the model alive through the waits, even if ReleaseAssets or a new
    // load lets go of curVideoModel_ meanwhile.
    std::shared_ptr<VideoModel> model = curVideoModel_;
    std::string base = NewCrossPromotionUtil::GetResourceBaseAppURL(baseUrl_, CrossPromoType::video,
                                                                    DrawApp(CrossPromoType::video));
    std::string path;
    co_await StartRoutine(DownloadVideo(base, "crossVideo.mp4", &path));
    if (path.empty()) co_return;
    model->videoPath = path;
    co_await StartRoutine(
        DownloadTexts(base, &model->appName, &model->playColorCode, &model->andLink, &model->iosLink));
    if (model->IsDownDone() && crossVideo_) crossVideo_->BindResources(model, videoShow);
}

Routine NewCrossPromotionManager::DownloadInter(bool interShow) {
    const auto& list = _crossAppDic[CrossPromoType::inter];
    Log::Info("interAppList: " + std::to_string(list.size()));
    if (list.empty()) co_return;
    std::shared_ptr<InterModel> model = curInterModel_;
    std::string base = NewCrossPromotionUtil::GetResourceBaseAppURL(baseUrl_, CrossPromoType::inter,
                                                                    DrawApp(CrossPromoType::inter));
    co_await StartRoutine(DownloadImage(base + "content.png"));
    model->content = _curDownloadSprite;
    co_await StartRoutine(
        DownloadTexts(base, &model->appName, &model->playColorCode, &model->andLink, &model->iosLink));
    if (model->IsDownDone() && crossIntersitial_) crossIntersitial_->BindResources(model, interShow);
}

Routine NewCrossPromotionManager::DownloadBanner() {
    std::shared_ptr<BannerModel> model = curBannerModel_;
    std::string base = NewCrossPromotionUtil::GetResourceBaseAppURL(baseUrl_, CrossPromoType::banner,
                                                                    DrawApp(CrossPromoType::banner));
    co_await StartRoutine(DownloadImage(base + "app_icon.png"));
    // Taken at once, because the next DownloadImage resets the shared picture. A failed download
    // leaves null here.
    model->appIcon = _curDownloadSprite;
    co_await StartRoutine(DownloadImage(base + "banner_bg.png"));
    model->bannerBg = _curDownloadSprite;
    co_await StartRoutine(DownloadTexts(base, nullptr, nullptr, &model->andLink, &model->iosLink));
    if (model->IsDownDone() && onDownloadDoneBannerAction) onDownloadDoneBannerAction(*model);
}

Routine NewCrossPromotionManager::PrepareBannerVideo(bool bannerVideoShow) {
    std::shared_ptr<BannerVideoModel> model = curBannerVideoModel_;
    std::string base = NewCrossPromotionUtil::GetResourceBaseAppURL(baseUrl_, CrossPromoType::banner_video,
                                                                    DrawApp(CrossPromoType::banner_video));
    std::string path;
    co_await StartRoutine(DownloadVideo(base, "bannerVideo.mp4", &path));
    if (path.empty()) co_return;
    model->videoPath = path;
    co_await StartRoutine(DownloadTexts(base, &model->appName, nullptr, &model->andLink, &model->iosLink));
    if (model->IsDownDone() && bannerVideo_) bannerVideo_->BindResources(model, bannerVideoShow);
}

// Unlike the other kinds, which draw one app at random, this fetches every app on the list, one
// after another, and keeps the complete ones in list order.
Routine NewCrossPromotionManager::DownloadBannerIcon() {
    // A copy, since the loop waits between names and a new load would clear the map under a
    // reference.
    const std::vector<std::string> apps = _crossAppDic[CrossPromoType::banner_icon];
    for (const std::string& app : apps) {
        BannerIconModel m;
        std::string base =
            NewCrossPromotionUtil::GetResourceBaseAppURL(baseUrl_, CrossPromoType::banner_icon, app);
        co_await StartRoutine(DownloadImage(base + "app_icon.png"));
        m.appIcon = _curDownloadSprite;
        co_await StartRoutine(DownloadTexts(base, &m.appName, nullptr, &m.andLink, &m.iosLink));
        if (m.IsAllDownloadDone()) bannerIconModelList.push_back(std::move(m));
    }
}

// Leaves the body in _curDownloadString, or an empty string on failure. An empty body counts as
// failure too, but has no error text to log. Clearing first keeps an earlier file's text from
// passing for this one.
Routine NewCrossPromotionManager::DownloadString(std::string downloadUrl) {
    _curDownloadString.clear();
    std::string link = downloadUrl + NewCrossPromotionUtil::GetTimeStamp();
    Async<HttpResponse> r = runtime().services.Get<HttpClient>().Get(this, link, textLimits);
    co_await r;
    if (r.finished() && !r.value().body.empty()) {
        _curDownloadString = r.TakeValue().body;
    } else {
        Log::Error(kFail + downloadUrl);
        if (r.failed()) Log::Warn("  because: " + r.error());
    }
}

// Leaves the decoded picture in _curDownloadSprite, or null when the download or the decoding
// fails. It waits twice, first for the bytes, then for the worker that decodes them.
Routine NewCrossPromotionManager::DownloadImage(std::string downloadUrl) {
    _curDownloadSprite.reset();
    std::string link = downloadUrl + NewCrossPromotionUtil::GetTimeStamp();
    Async<HttpResponse> r = runtime().services.Get<HttpClient>().Get(this, link, pictureLimits);
    co_await r;
    if (!r.finished() || r.value().body.empty()) {
        Log::Error(kFail + downloadUrl);
        if (r.failed()) Log::Warn("  because: " + r.error());
        co_return;
    }
    // Decoded on a worker: a large picture would cost a frame.
    auto decode = [bytes = r.TakeValue().body, cap = maxPictureSide] { return DecodePicture(bytes, cap); };
    Async<std::shared_ptr<const Picture>> decoded = runtime().work.Run(this, std::move(decode));
    co_await decoded;
    if (decoded.finished())
        _curDownloadSprite = decoded.TakeValue();
    else
        Log::Error("Picture unreadable, link: " + downloadUrl + " (" + decoded.error() + ")");
}

// Waits frame by frame until a load has completed, then registers. The presenter may be destroyed
// in the meantime, so only the Ref is used after the wait. After a malformed list the flag stays
// false and the wait goes on until a later load completes.
Routine NewCrossPromotionManager::WaitForSetNewInter(CrossIntersitial* inter, bool isShowNow) {
    if (!inter) co_return;
    Ref<CrossIntersitial> keep(inter);
    while (!isDownDone_)
        co_await NextFrame{};
    if (keep) SetNewInter(keep.get(), isShowNow);
}

Routine NewCrossPromotionManager::WaitForSetNewVideo(CrossVideo* video, bool isShowNow) {
    if (!video) co_return;
    Ref<CrossVideo> keep(video);
    while (!isDownDone_)
        co_await NextFrame{};
    if (keep) SetNewVideo(keep.get(), isShowNow);
}

namespace {

// Remembers the presenter and binds the model to it when that is complete.
template <class P, class M>
void Register(Ref<P>& slot, P* presenter, const std::shared_ptr<M>& model, bool showNow) {
    if (!presenter) return;
    // Stored even when the model is not complete: the download routine then finds the presenter
    // here and binds it on finishing.
    slot = Ref<P>(presenter);
    if (model && model->IsDownDone()) presenter->BindResources(model, showNow);
}

} // namespace

// Passes false, so binding does not ask for the video to be shown; ShowBannerVideo does that.
void NewCrossPromotionManager::SetNewBannerVideo(BannerVideo* bVideo) {
    Register(bannerVideo_, bVideo, curBannerVideoModel_, false);
}

void NewCrossPromotionManager::SetNewInter(CrossIntersitial* inter, bool isShowNow) {
    Register(crossIntersitial_, inter, curInterModel_, isShowNow);
}

void NewCrossPromotionManager::SetNewVideo(CrossVideo* video, bool isShowNow) {
    Register(crossVideo_, video, curVideoModel_, isShowNow);
}

void NewCrossPromotionManager::ShowIntersitial() {
    if (curInterModel_ && curInterModel_->IsDownDone() && crossIntersitial_)
        crossIntersitial_->ShowIntersitial();
}

// Waits for the model until the added frame times reach waitForDownloadTime, then shows the video
// if it is ready and does nothing otherwise. With 0.25 added per frame, a limit of 1 ends after
// four frames. With no model, or a limit of 0 or less, there is no wait and the check is made
// once.
Routine NewCrossPromotionManager::ShowVideo(float waitForDownloadTime) {
    if (waitForDownloadTime > 0) {
        float waited = 0;
        while (curVideoModel_ && !curVideoModel_->IsDownDone() && waited < waitForDownloadTime) {
            co_await NextFrame{};
            waited += runtime().time.deltaTime;
        }
    }
    if (curVideoModel_ && curVideoModel_->IsDownDone() && crossVideo_)
        crossVideo_->StartRoutine(crossVideo_->PlayVideo(true));
}

void NewCrossPromotionManager::ShowBannerVideo() {
    if (curBannerVideoModel_ && curBannerVideoModel_->IsDownDone() && bannerVideo_)
        bannerVideo_->StartRoutine(bannerVideo_->PlayVideo(true));
}

// Drops the manager's hold on presenter and model together, so showing that kind does nothing
// until both are set again. A download under way keeps its own model pointer and finds no
// presenter to bind, unless one has registered since. The banner and banner_icon kinds fall to the
// default, which changes nothing.
void NewCrossPromotionManager::ReleaseAssets(CrossPromoType kind) {
    switch (kind) {
    case CrossPromoType::video:
        crossVideo_ = {};
        curVideoModel_.reset();
        break;
    case CrossPromoType::banner_video:
        bannerVideo_ = {};
        curBannerVideoModel_.reset();
        break;
    case CrossPromoType::inter:
        crossIntersitial_ = {};
        curInterModel_.reset();
        break;
    default:
        break;
    }
    // Pictures are shared pointers: the last holder lets them go, nothing else to unload.
}

} // namespace NewCrossPromotion
