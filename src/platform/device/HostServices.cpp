#include "platform/device/HostServices.h"

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/FontResolver.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/render/TextRenderer.h"
#include "platform/storage/InstallLayout.h"

#ifndef BV_APP_VERSION
#define BV_APP_VERSION "0.0.0"
#endif

std::string DefaultContentDir() {
    return InstallLayout::Running().ContentDir(std::getenv("BRIMVALE_CONTENT")).string();
}

HostServices::HostServices(Runtime& rt, Renderer& renderer, const HostOptions& o, const std::string& dataDir,
                           bool realTime)
    : runtime_(rt), renderer_(renderer), svg_(std::make_shared<SvgRasterizer>()) {
    // librsvg, cairo and what they bring are a fifth of the libraries a start loads: they load
    // beside the boot, and the first sprite raster waits for them.
    svg_->StartLoading();
    Log::SetForced(o.log);
    Device& d = rt.device;
    d.screenWidth = o.screenWidth;
    d.screenHeight = o.screenHeight;
    d.safeArea = {0, 0, float(o.screenWidth), float(o.screenHeight)};
    if (!o.lang.empty()) d.languageTag = o.lang;
    d.systemLanguage = SystemLanguageFromTag(d.languageTag);
    d.platform = o.platform == "android" ? DevicePlatform::Android
                 : o.platform == "ios"   ? DevicePlatform::IPhone
                                         : DevicePlatform::Desktop;
    d.version = BV_APP_VERSION;
    d.persistentDataPath = dataDir;
    d.contentPath = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
    d.debugKeys = o.debug;
    d.clock = GameClock(o.date);
    rt.random.Seed(o.seed);
    rt.renderer = &renderer;
    // Faces found once are kept in the data folder, so a later start does not look them up again.
    faces_ = std::make_unique<FontResolver>(dataDir.empty() ? std::string() : dataDir + "/" + kFontCacheName);
    fonts_ = std::make_unique<FontLibrary>(*faces_);
    rt.fonts = fonts_.get();
    if (realTime) {
        rasterWaitMs_ = 2;
        // A first start has no faces kept: the frames that first measure text would otherwise start
        // fontconfig and look faces up on the main thread (20-40 ms on the first screens).
        facesAhead_ = std::jthread([faces = faces_.get()] { FontLibrary::ResolveEveryFace(*faces); });
    }
    // Shown as drawn: a new screen shows once its texts and sprites are made, not piece by piece.
    rt.prepareScreens = realTime;
    ResetCaches();
}

namespace {
// One: each thread opens every font of its own (10 MB), and one keeps up with a 20-level play
// (frame times the same as with three).
constexpr unsigned kTextThreads = 1;
} // namespace

void HostServices::ResetCaches() {
    text_.reset();
    sprites_.reset();
    sprites_ = std::make_unique<SpriteCache>(renderer_, runtime_.device.contentPath,
                                             SpriteCache::DefaultThreads(), svg_);
    sprites_->waitBudgetMs = rasterWaitMs_;
    sprites_->budgetBytes =
        SpriteCache::BudgetForScreen(runtime_.device.screenWidth, runtime_.device.screenHeight);
    // Texts are rendered ahead on threads of their own only where frames are timed or watched:
    // the fonts those threads open cost more than a short run saves.
    text_ = std::make_unique<TextRenderer>(renderer_, *fonts_, rasterWaitMs_ >= 0 ? kTextThreads : 0);
    runtime_.sprites = sprites_.get();
    runtime_.text = text_.get();
}

HostServices::~HostServices() {
    if (facesAhead_.joinable()) facesAhead_.join();
    if (!booted_) faces_->KeepFileAsItIs();
    runtime_.text = nullptr;
    runtime_.sprites = nullptr;
    runtime_.fonts = nullptr;
    runtime_.renderer = nullptr;
}
