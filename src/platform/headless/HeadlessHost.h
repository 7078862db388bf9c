#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/device/FrameStats.h"
#include "platform/device/HostOptions.h"
#include "platform/headless/FakeServices.h"

class PixmanRenderer;
class HostServices;

// The test host: fixed 1/60 s frames, a scripted pointer and focus, offscreen rendering (software
// renderer) with PNG capture, a temporary data folder unless one is given, device facts from the
// options, and scriptable stand-ins for the device's outside services (sound, notifications, the
// cloud, rewarded videos, web requests, video players), installed in the run before the game boots;
// with realServices the web client, the video players (muted) and the cloud are the real ones.
class HeadlessHost {
public:
    // Sets the host up and calls `boot` to register and start the game.
    HeadlessHost(const HostOptions& options, const std::function<void(Runtime&)>& boot);
    ~HeadlessHost();

    Runtime& runtime() { return *runtime_; }
    RecordingAudio& audio() { return audio_; }
    FakeNotifications& notifications() { return notifications_; }
    FakeCloudStore& cloud() { return cloud_; }
    FakeAdMediation& ads() { return ads_; }
    // The stand-ins of the web and the video players; the run does not use them with realServices.
    FakeHttp& http() { return *http_; }
    FakeVideoPlayers& videos() { return videos_; }
    const std::string& dataDir() const { return dataDir_; }
    // Update, render and present times of every frame, with --frame-stats.
    const FrameStats& frameStats() const { return stats_; }
    // The offscreen renderer the frames are drawn with.
    PixmanRenderer& renderer() { return *renderer_; }

    // Runs frames of 1/60 s.
    void Step(int frames = 1);
    // Runs whole frames until at least `seconds` of game time have passed.
    void StepSeconds(float seconds);
    // Runs frames until `done` holds or `maxSeconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds = 10);
    // From now on each frame first lets the run's background work finish, so a run stepping faster
    // than real time lands the same results in the same frames every time (real videos, real
    // downloads). A request that stalls holds the frame with it: not for tests of stalls.
    void WaitForWorkEachFrame(bool on) { waitForWork_ = on; }

    // Queues a pointer report for the next frame: a move to `pixel` (screen pixels, y up), pressing
    // or releasing when `held` changes. Several calls before a step make several reports of one frame.
    void SetPointer(Vec2 pixel, bool held);
    // Presses at the first point, moves through the others and releases at the last, one report per
    // point and `samplesPerFrame` reports per frame (a fast swipe is few, far-apart reports).
    void Stroke(const std::vector<Vec2>& points, int samplesPerFrame = 1);
    // Presses and releases on an object's centre (two frames).
    void Tap(Object* obj);
    // Presses on the first object, moves across the others frame by frame, releases on the last.
    void Trace(const std::vector<Object*>& path);
    // Drags from one pixel to another over `frames` frames and releases.
    void Drag(Vec2 from, Vec2 to, int frames = 12);
    // Sends the back key in the next frame.
    void PressBack();
    // Scrolls in the next frame where the pointer is, by `notches` as a desktop reports them (y > 0
    // up, x > 0 right): whole ones are a wheel's clicks, fractions a touchpad's. Calls add up.
    void Scroll(Vec2 notches);
    // The app loses (false) or regains (true) the focus now, as when the player leaves and returns.
    void SetFocus(bool hasFocus);
    // The centre of an object in screen pixels (y up).
    static Vec2 CenterOf(Object* obj);

    // Draws the current tree offscreen (frame step 6) without writing it anywhere.
    void Render();
    // Renders the current tree and writes it to a PNG file.
    bool Screenshot(const std::string& path);

private:
    HostOptions options_;
    std::unique_ptr<PixmanRenderer> renderer_;
    std::unique_ptr<Runtime> runtime_;
    RecordingAudio audio_;
    FakeNotifications notifications_;
    FakeCloudStore cloud_;
    FakeAdMediation ads_;
    std::unique_ptr<FakeHttp> http_;
    FakeVideoPlayers videos_;
    std::unique_ptr<HostServices> services_;
    std::string dataDir_;
    FrameStats stats_;
    bool tempDir_ = false;
    bool held_ = false; // as of the last queued report
    bool pendingBack_ = false;
    std::vector<Vec2> pendingScroll_;
    bool waitForWork_ = false;
    std::vector<PointerSample> pendingSamples_;
};
