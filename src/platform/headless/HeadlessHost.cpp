#include "platform/headless/HeadlessHost.h"

#include <chrono>
#include <filesystem>

#include "platform/device/HostServices.h"
#include "platform/device/RealBackends.h"
#include "platform/log/Log.h"
#include "platform/render/PixmanRenderer.h"

HeadlessHost::HeadlessHost(const HostOptions& options, const std::function<void(Runtime&)>& boot)
    : options_(options) {
    renderer_ = std::make_unique<PixmanRenderer>(options.screenWidth, options.screenHeight);
    runtime_ = std::make_unique<Runtime>();
    if (options.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brimvale-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) dataDir_ = made, tempDir_ = true;
    } else {
        dataDir_ = options.dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
    }
    services_ = std::make_unique<HostServices>(*runtime_, *renderer_, options, dataDir_, options.frameStats);
    ServiceRegistry& s = runtime_->services;
    s.Provide<AudioDevice>(audio_);
    s.Provide<Notifications>(notifications_);
    // Without the scriptable cloud the boot makes the one the settings name, as in the window.
    if (!options.settingsCloud && !options.realServices) s.Provide<CloudKeyValueStore>(cloud_);
    s.Provide<AdMediation>(ads_);
    http_ = std::make_unique<FakeHttp>(runtime_->work);
    if (options.realServices) {
        ProvideRealBackends(*runtime_, *renderer_);
        // Game time runs faster than the network: each frame lets the requests and the decoding it
        // started finish, so a run of S seconds sees what a player would after S seconds.
        waitForWork_ = true;
    } else {
        s.Provide<HttpClient>(*http_);
        s.Provide<VideoPlayers>(videos_);
    }
    runtime_->device.openUrl = nullptr; // recorded in openedUrls only
    runtime_->platformSplashShowing = options.platformSplashSeconds > 0;
    // Pictures are drawn on request, unless every frame is to be measured as a player would see it.
    runtime_->renderEachFrame = options.frameStats;
    if (boot) boot(*runtime_);
    services_->Booted();
}

HeadlessHost::~HeadlessHost() {
    services_.reset();
    runtime_.reset();
    renderer_.reset();
    if (tempDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void HeadlessHost::Step(int frames) {
    const float dt = 1.f / 60.f;
    for (int i = 0; i < frames; ++i) {
        if (waitForWork_) runtime_->work.WaitIdle();
        Input& in = runtime_->input;
        in.BeginFrame();
        for (const PointerSample& s : pendingSamples_)
            in.AddPointerSample(s.position, s.action);
        pendingSamples_.clear();
        in.backKeyDown = pendingBack_;
        pendingBack_ = false;
        for (Vec2 notches : pendingScroll_)
            in.AddScroll(notches);
        pendingScroll_.clear();
        if (runtime_->platformSplashShowing && runtime_->time.time + dt >= options_.platformSplashSeconds)
            runtime_->platformSplashShowing = false;
        audio_.now = runtime_->time.time;
        if (options_.frameStats) {
            // Until the frame is shown: the drawing recorded in the frame is carried out there,
            // all of it, as in the window's timed frames.
            renderer_->Invalidate();
            auto start = std::chrono::steady_clock::now();
            runtime_->Frame(dt);
            if (runtime_->frameDrawn()) renderer_->Present();
            stats_.Add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                runtime_->screens.currentScreen());
        } else {
            runtime_->Frame(dt);
        }
    }
}

void HeadlessHost::StepSeconds(float seconds) {
    int frames = static_cast<int>(seconds * 60.f + 0.5f);
    Step(std::max(1, frames));
}

bool HeadlessHost::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void HeadlessHost::SetPointer(Vec2 pixel, bool held) {
    PointerAction action = held == held_ ? PointerAction::Move
                           : held        ? PointerAction::Press
                                         : PointerAction::Release;
    pendingSamples_.push_back({pixel, action});
    held_ = held;
}

void HeadlessHost::Stroke(const std::vector<Vec2>& points, int samplesPerFrame) {
    if (points.empty()) return;
    // One report per point: down at the first, up at the last (a single point is a tap).
    std::vector<std::pair<Vec2, bool>> reports;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        reports.push_back({points[i], true});
    if (points.size() == 1) reports.push_back({points[0], true});
    reports.push_back({points.back(), false});
    size_t perFrame = size_t(std::max(1, samplesPerFrame));
    for (size_t i = 0; i < reports.size(); ++i) {
        SetPointer(reports[i].first, reports[i].second);
        if ((i + 1) % perFrame == 0 || i + 1 == reports.size()) Step();
    }
}

Vec2 HeadlessHost::CenterOf(Object* obj) {
    Rect r = obj->rect().PixelRect();
    return r.Center();
}

void HeadlessHost::Tap(Object* obj) {
    if (!obj) return;
    Vec2 c = CenterOf(obj);
    SetPointer(c, false);
    Step();
    SetPointer(c, true);
    Step();
    SetPointer(c, false);
    Step();
}

void HeadlessHost::Trace(const std::vector<Object*>& path) {
    if (path.empty()) return;
    SetPointer(CenterOf(path.front()), true);
    Step();
    for (size_t i = 1; i < path.size(); ++i) {
        Vec2 a = CenterOf(path[i - 1]), b = CenterOf(path[i]);
        // Pass through the midpoint too, as a finger would.
        SetPointer(Lerp(a, b, 0.5f), true);
        Step();
        SetPointer(b, true);
        Step();
    }
    SetPointer(CenterOf(path.back()), false);
    Step();
}

void HeadlessHost::Drag(Vec2 from, Vec2 to, int frames) {
    SetPointer(from, true);
    Step();
    for (int i = 1; i <= frames; ++i) {
        SetPointer(Lerp(from, to, float(i) / frames), true);
        Step();
    }
    SetPointer(to, false);
    Step();
}

void HeadlessHost::PressBack() { pendingBack_ = true; }

void HeadlessHost::Scroll(Vec2 notches) { pendingScroll_.push_back(notches); }

void HeadlessHost::SetFocus(bool hasFocus) { runtime_->ApplicationFocus(hasFocus); }

void HeadlessHost::Render() {
    runtime_->Render();
    renderer_->Present();
}

bool HeadlessHost::Screenshot(const std::string& path) {
    Render();
    return renderer_->SavePng(path);
}
