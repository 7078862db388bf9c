#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BackgroundWork;
class CompletionQueue;

#include "platform/services/AdMediation.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Notifications.h"
#include "platform/services/VideoPlayer.h"

// The headless host's stand-ins for the device's outside services: each records what the game asked
// and lets a test script the answers. Nothing leaves the process.

// Records notifications; a test reads what is pending and answers the permission request.
class FakeNotifications : public Notifications {
public:
    std::string pushServiceId;
    bool permissionRequested = false;
    bool registeredForRemote = false;
    NotificationPermission permissionAnswer = NotificationPermission::Authorized;
    int badge = 0;
    int delivered = 0; // notifications shown and not yet removed
    std::vector<LocalNotification> scheduled;
    // The device's wall clock in seconds, as a test moves it, and when each scheduled notification
    // is due on that clock.
    double clock = 0;
    std::map<std::string, double> due;
    // When set, scheduling fails with this error.
    std::optional<std::string> scheduleError;

    void StartPushService(const std::string& applicationId) override { pushServiceId = applicationId; }
    void RequestPermission(std::function<void(NotificationPermission)> answered) override;
    void RegisterForRemoteNotifications() override { registeredForRemote = true; }
    void SetBadgeNumber(int number) override { badge = number; }
    void RemoveDelivered() override { delivered = 0; }
    void CancelScheduled() override {
        scheduled.clear();
        due.clear();
    }
    void Schedule(const LocalNotification& notification,
                  std::function<void(bool, const std::string&)> done) override;
};

// A cloud store in memory: a test sets the account, the values and raises events at will; the
// game's own writes land in `values` and are never echoed back as changes.
class FakeCloudStore : public CloudKeyValueStore {
public:
    CloudUser user{"headless-player", CloudAccountStatus::Available};
    bool authenticated = true;
    int synchroniseCalls = 0;
    // When set, a synchronisation (a sign-in) leaves the user with this account status.
    std::optional<CloudAccountStatus> signInGives;
    std::map<std::string, std::string> values;
    std::vector<std::pair<std::string, std::string>> writes;
    // Where the values are said to be kept.
    CloudPlace place;

    // Raises the events of the platform as if they came from the server.
    void RaiseUserChanged(bool ok, const std::string& error = "");
    void RaiseSynchronised(bool ok);
    void RaiseDataChanged(CloudChangeReason reason, const std::vector<std::string>& keys);

    int Subscribe(CloudEvents events) override;
    void Unsubscribe(int token) override { subscribers_.erase(token); }
    void Synchronise() override {
        ++synchroniseCalls;
        if (signInGives) user.accountStatus = *signInGives;
    }
    std::optional<std::string> GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    CloudUser ActiveUser() override { return user; }
    bool IsPlayerAuthenticated() override { return authenticated; }
    CloudPlace Place() override { return place; }

private:
    std::map<int, CloudEvents> subscribers_;
    int next_ = 1;
};

// Rewarded videos on demand: a test decides availability and caps per placement, and ends the
// video on screen early or at its end. Like a real service, every event lands on the main thread
// in the next drain of the run's completion queue, never inside the call that caused it.
class FakeAdMediation : public AdMediation {
public:
    std::string appKey;
    std::optional<AdUnit> unit;
    bool available = true;
    std::set<std::string> capped;
    std::map<std::string, int64_t> capLifts; // when a capped placement's cap lifts, where a test says
    std::vector<std::string> shown;          // placements of the videos started
    std::optional<std::string> showing;      // the video on screen now
    bool validated = false, adaptersDebug = false, tracksNetwork = false;

    // Changes availability now and tells the game in the next frame, as the service does.
    void SetAvailable(bool on);
    // Caps a placement (or lifts its cap); the service says nothing about caps until asked.
    void SetCapped(const std::string& placement, bool on);
    // Ends the video on screen: watched to the end (reward, then close) or closed early.
    void FinishVideo(bool watchedToEnd);

    void Init(const std::string& key, AdUnit u) override { appKey = key, unit = u; }
    void SetEvents(AdEvents events) override;
    void ValidateIntegration() override { validated = true; }
    void SetAdaptersDebug(bool on) override { adaptersDebug = on; }
    void TrackNetworkState(bool on) override { tracksNetwork = on; }
    bool IsRewardedVideoAvailable() override { return available; }
    bool IsPlacementCapped(const std::string& placement) override { return capped.count(placement) != 0; }
    std::optional<int64_t> CapLiftsAt(const std::string& placement) override;
    // Puts a video on screen; none ready, one showing already or the placement capped: closed at once.
    void ShowRewardedVideo(const std::string& placement) override;

private:
    void Post(std::function<void()> fn);
    AdEvents events_;
    std::shared_ptr<CompletionQueue> queue_;
};

// Web requests answered from a table a test fills: an address it holds finishes with its body
// when served with status 200 and fails with any other; an unknown address fails like a refused
// connection. Answers land in the next frame, as real ones do.
class FakeHttp : public HttpClient {
public:
    explicit FakeHttp(BackgroundWork& work) : work_(work) {}
    struct Answer {
        int status = 200;
        std::string body;
    };
    std::map<std::string, Answer> answers;
    std::vector<std::string> requested;

    Async<HttpResponse> Get(Component* owner, const std::string& url, const HttpLimits& limits = {}) override;

private:
    BackgroundWork& work_;
};

// Video players that show a plain frame once prepared and count the frames they were stepped.
class FakeVideoPlayers : public VideoPlayers {
public:
    struct Player : VideoPlayer {
        std::string path;
        bool isPrepared = false, isPlaying = false, looping = false;
        void Prepare(const std::string& p) override { path = p, isPrepared = true; }
        bool prepared() const override { return isPrepared; }
        void Play() override { isPlaying = isPrepared; }
        void Pause() override { isPlaying = false; }
        bool playing() const override { return isPlaying; }
        void SetLooping(bool loop) override { looping = loop; }
        Texture* texture() override { return nullptr; }
    };
    // The players made so far, in order (they stay owned by their presenters).
    std::vector<Player*> made;
    std::unique_ptr<VideoPlayer> Make() override;
    // Every file would play.
    Probe MakeProbe() override {
        return [](const std::string&) { return std::string(); };
    }
};
