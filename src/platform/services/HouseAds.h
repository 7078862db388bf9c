#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/services/AdMediation.h"
#include "platform/storage/JsonFileStore.h"

class Runtime;
class Object;
class Settings;
class HouseVideoCard;

// How the house videos run: their length, the per-placement daily cap and pacing, and how long the
// next video takes to "load" after one was shown.
struct HouseAdsConfig {
    float videoSeconds = 15;
    int dailyCapPerPlacement = 5;
    int pacingSeconds = 0;
    float loadSeconds = 2;
    // The "ads" block of the settings; members it lacks keep these defaults.
    static HouseAdsConfig FromSettings(const Settings& settings);
};

// Rewarded videos of our own, for a desktop with no ad network: a full-screen card over the game
// (bouncing logo blocks, a progress ring, a countdown and a close button) that rewards only when
// it was watched to the end. Shows are counted per placement and local day, and paced, in a small
// crash-safe file of the data folder, so caps hold across runs. After each show the next video
// "loads" for a few seconds, during which none is available. Events are posted to the run's
// completion queue and land on the main thread in its next drain.
class HouseAds : public AdMediation {
public:
    // The file that remembers the day's shows.
    static constexpr const char* kFileName = "house_ads.json";

    // Keeps its counts in `dataDir` through `fs`; `clock` gives Unix seconds (the wall clock when
    // empty). `config` holds until Init reads the run's settings, when there are any.
    HouseAds(Runtime& rt, FileSystem& fs, std::string dataDir, HouseAdsConfig config = {},
             std::function<int64_t()> clock = {});
    ~HouseAds() override;

    void Init(const std::string& appKey, AdUnit unit) override;
    void SetEvents(AdEvents events) override { events_ = std::move(events); }
    void ValidateIntegration() override;
    void SetAdaptersDebug(bool on) override { debug_ = on; }
    // Our videos are on the disk: the network does not matter to them.
    void TrackNetworkState(bool) override {}
    bool IsRewardedVideoAvailable() override { return ready_ && !card_; }
    bool IsPlacementCapped(const std::string& placement) override;
    void ShowRewardedVideo(const std::string& placement) override;

    // The card on screen, or nullptr.
    Object* card() const;
    // Seconds left of the video on screen (0 when none).
    float SecondsLeft() const;
    const HouseAdsConfig& config() const { return config_; }
    // The shows of a placement counted for today.
    int ShownToday(const std::string& placement);

private:
    friend class HouseVideoCard;
    struct Placement {
        int count = 0;         // shows on `day_`
        int64_t lastShown = 0; // Unix seconds of the last show, for pacing
    };
    int64_t Now() const;
    // Starts a new day's counts when the local date moved on.
    void RollDay();
    void Load();
    void Save();
    // The next video becomes ready after the loading time.
    void StartLoading();
    // The card ends: watched to its end or closed early.
    void Finish(bool watchedToEnd);
    void Post(std::function<void()> fn);

    Runtime& rt_;
    JsonFileStore store_;
    HouseAdsConfig config_;
    std::function<int64_t()> clock_;
    AdEvents events_;
    bool inited_ = false, ready_ = false, debug_ = false;
    std::string day_;
    std::map<std::string, Placement> placements_;
    std::string showing_;
    Ref<HouseVideoCard> card_;
    // Pending loads of a provider that is gone must not touch it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
