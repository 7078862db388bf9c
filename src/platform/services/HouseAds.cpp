/*
 * Runs rewarded videos in a cycle: load, ready, on screen, load again. Init takes the settings and
 * the kept counts and starts the first load; ShowRewardedVideo counts the show and opens a card,
 * and the card's end comes back through Finish, which starts the next load. ready_ and card_ hold
 * the stage, and handlers are called through the completion queue rather than from inside these
 * methods.
 */
#include "platform/services/HouseAds.h"

#include <ctime>
#include <utility>

#include "platform/core/CompletionQueue.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/services/HouseVideoCard.h"
#include "platform/storage/Settings.h"

HouseAds::HouseAds(Runtime& rt, FileSystem& fs, std::string dataDir, HouseAdsConfig config,
                   std::function<int64_t()> clock)
    : rt_(rt), file_(fs, std::move(dataDir)), config_(config), clock_(std::move(clock)) {}

// A pending load holds this flag weakly and gives up when it is false or gone.
HouseAds::~HouseAds() { *alive_ = false; }

int64_t HouseAds::Now() const { return clock_ ? clock_() : int64_t(std::time(nullptr)); }

void HouseAds::Post(std::function<void()> fn) {
    // An empty handler is dropped here, so callers may pass events_.closed unchecked.
    if (fn) rt_.work.completions()->Post(std::move(fn));
}

void HouseAds::Init(const std::string& appKey, AdUnit) {
    if (const Settings* s = rt_.services.Find<Settings>()) config_ = HouseAdsConfig::FromSettings(*s);
    Log::Info("house ads: started for " + appKey + " (" + std::to_string(int(config_.videoSeconds)) +
              " s videos, " + std::to_string(config_.dailyCapPerPlacement) + " a day per placement)");
    inited_ = true;
    // The kept counts come in only here; before Init the policy knows of no shows.
    policy_ = HouseAdPolicy(file_.Read());
    StartLoading();
}

void HouseAds::ValidateIntegration() {
    Log::Info(std::string("house ads: integration ") + (inited_ ? "started" : "not started") +
              ", counts in " + file_.Path());
}

int HouseAds::ShownToday(const std::string& placement) { return policy_.ShownToday(placement, Now()); }

bool HouseAds::IsPlacementCapped(const std::string& placement) {
    return policy_.IsCapped(placement, Now(), config_);
}

std::optional<int64_t> HouseAds::CapLiftsAt(const std::string& placement) {
    return policy_.CapLiftsAt(placement, Now(), config_);
}

void HouseAds::StartLoading() {
    ready_ = false;
    std::weak_ptr<bool> alive = alive_;
    rt_.DelayedCall(config_.loadSeconds, [this, alive] {
        auto token = alive.lock();
        // Calling Init twice leaves two loads pending; the second finds ready_ set and does not
        // announce the video again.
        if (!token || !*token || ready_) return;
        ready_ = true;
        if (events_.availabilityChanged) Post([cb = events_.availabilityChanged] { cb(true); });
    });
}

void HouseAds::ShowRewardedVideo(const std::string& placement) {
    // A refusal still posts closed, so a caller waiting for the end is not left hanging.
    if (!inited_ || !ready_ || card_ || IsPlacementCapped(placement)) {
        Log::Info("house ads: no video for " + placement);
        Post(events_.closed);
        return;
    }
    // Counted and saved before the card opens, so a video closed early, or cut off by quitting,
    // uses up a show too.
    policy_.CountShow(placement, Now());
    // A count that cannot be kept still holds for this run; the store has logged why.
    (void)file_.Write(policy_.shows());
    showing_ = placement;
    ready_ = false;
    if (events_.availabilityChanged) Post([cb = events_.availabilityChanged] { cb(false); });
    // The provider outlives every card: it lives as long as the run.
    card_ =
        HouseVideoCard::Open(rt_, config_.videoSeconds, [this](bool watchedToEnd) { Finish(watchedToEnd); });
}

Object* HouseAds::card() const { return card_ ? card_->object() : nullptr; }

float HouseAds::SecondsLeft() const { return card_ ? card_->SecondsLeft() : 0.f; }

void HouseAds::Finish(bool watchedToEnd) {
    HouseVideoCard* c = card_.get();
    if (!c) return;
    // Cleared before the card is closed, so a second end report finds no card and cannot reward
    // twice.
    card_ = nullptr;
    c->Close();
    const std::string placement = std::exchange(showing_, std::string());
    Log::Info("house ads: " + placement + (watchedToEnd ? " watched to the end" : " closed early"));
    // Posted ahead of closed, so the reward is queued before the end of the video.
    if (watchedToEnd && events_.rewarded) Post([cb = events_.rewarded, placement] { cb(placement); });
    Post(events_.closed);
    StartLoading();
}
