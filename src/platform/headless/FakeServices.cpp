/*
 * Holds each service's state in plain members and turns calls into answers by two routes.
 * Notification answers and cloud events run their callbacks inside the call that causes them. Ad
 * events go through the completion queue of the run current at SetEvents, and web results through
 * a promise from the run's background work.
 */
#include "platform/headless/FakeServices.h"

#include <utility>

#include "platform/core/BackgroundWork.h"
#include "platform/core/CompletionQueue.h"
#include "platform/core/Runtime.h"

void FakeNotifications::RequestPermission(std::function<void(NotificationPermission)> answered) {
    permissionRequested = true;
    if (answered) answered(permissionAnswer);
}

void FakeNotifications::Schedule(const LocalNotification& notification,
                                 std::function<void(bool, const std::string&)> done) {
    // On failure the earlier notification of the same id and its due time stay.
    if (!scheduleError) {
        // One id is one notification: scheduling it again replaces it.
        std::erase_if(scheduled, [&](const LocalNotification& n) { return n.id == notification.id; });
        scheduled.push_back(notification);
        // Fixed at scheduling: clock 100 and afterSeconds 30 give 130, however the clock moves
        // later.
        due[notification.id] = clock + notification.afterSeconds;
    }
    if (done) done(!scheduleError, scheduleError.value_or(""));
}

int FakeCloudStore::Subscribe(CloudEvents events) {
    // Tokens count up from 1 and are not reused, so a late Unsubscribe cannot drop a newer
    // subscriber.
    subscribers_[next_] = std::move(events);
    return next_++;
}

std::optional<std::string> FakeCloudStore::GetString(const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void FakeCloudStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    writes.emplace_back(key, value);
}

// Subscribers are copied first: a handler may unsubscribe while we walk.
void FakeCloudStore::RaiseUserChanged(bool ok, const std::string& error) {
    // A subscriber removed by an earlier handler still gets this event; one added during the walk
    // does not.
    auto subs = subscribers_;
    for (auto& [token, e] : subs)
        if (e.userChanged) e.userChanged(ok, error);
}

void FakeCloudStore::RaiseSynchronised(bool ok) {
    auto subs = subscribers_;
    for (auto& [token, e] : subs)
        if (e.synchronised) e.synchronised(ok);
}

void FakeCloudStore::RaiseDataChanged(CloudChangeReason reason, const std::vector<std::string>& keys) {
    auto subs = subscribers_;
    for (auto& [token, e] : subs)
        if (e.dataChanged) e.dataChanged(reason, keys);
}

void FakeAdMediation::SetEvents(AdEvents events) {
    events_ = std::move(events);
    // The run that subscribes is the one whose frames deliver the events.
    if (Runtime* rt = Runtime::TryCurrent()) queue_ = rt->work.completions();
}

void FakeAdMediation::Post(std::function<void()> fn) {
    // Lets callers post an event the game left unset, as events_.closed may be.
    if (!fn) return;
    if (queue_)
        queue_->Post(std::move(fn));
    else
        fn(); // nobody's frames to wait for (a test without a run)
}

void FakeAdMediation::SetAvailable(bool on) {
    available = on;
    // The flag changes at once but the event carries its own copy, so on then off before a drain
    // still reports both values.
    if (events_.availabilityChanged) Post([cb = events_.availabilityChanged, on] { cb(on); });
}

std::optional<int64_t> FakeAdMediation::CapLiftsAt(const std::string& placement) {
    auto it = capLifts.find(placement);
    // A lift time may stay in the table after the cap is gone; it counts only while the placement
    // is capped.
    if (!IsPlacementCapped(placement) || it == capLifts.end()) return std::nullopt;
    return it->second;
}

void FakeAdMediation::SetCapped(const std::string& placement, bool on) {
    if (on)
        capped.insert(placement);
    else
        capped.erase(placement);
}

void FakeAdMediation::ShowRewardedVideo(const std::string& placement) {
    shown.push_back(placement);
    if (!available || showing || capped.count(placement)) {
        Post(events_.closed);
        return;
    }
    showing = placement;
}

void FakeAdMediation::FinishVideo(bool watchedToEnd) {
    if (!showing) return;
    // Cleared before posting: without a queue the handlers run right here, and one that starts the
    // next video would otherwise be refused.
    std::string placement = *std::exchange(showing, std::nullopt);
    if (watchedToEnd && events_.rewarded) Post([cb = events_.rewarded, placement] { cb(placement); });
    Post(events_.closed);
}

Async<HttpResponse> FakeHttp::Get(Component* owner, const std::string& url, const HttpLimits& limits) {
    requested.push_back(url);
    auto [result, promise] = work_.Expect<HttpResponse>(owner);
    auto it = answers.find(url);
    // Tested before the table, so an http address fails even when it has an answer.
    if (url.rfind("https://", 0) != 0)
        promise.Fail("refused: not an https address: " + url);
    else if (it == answers.end())
        promise.Fail("could not connect: " + url);
    else if (it->second.status != 200)
        promise.Fail("status " + std::to_string(it->second.status) + ": " + url);
    else if (it->second.body.size() > limits.maxBytes)
        promise.Fail("more than " + std::to_string(limits.maxBytes) + " bytes: " + url);
    else
        promise.Finish({200, it->second.body});
    return result;
}

std::unique_ptr<VideoPlayer> FakeVideoPlayers::Make() {
    auto p = std::make_unique<Player>();
    // Entries stay after a player is destroyed, so use one only while its owner lives.
    made.push_back(p.get());
    return p;
}
