#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/services/AdMediation.h"
#include "platform/services/HouseAdPolicy.h"
#include "platform/services/HouseAdShowsFile.h"
#include "platform/services/HouseAdsConfig.h"

class Runtime;
class Object;
class FileSystem;
class HouseVideoCard;

// Rewarded videos of our own, for a desktop with no ad network: a full-screen card over the game
// that rewards only when it was watched to the end. Shows are counted per placement and local day,
// and paced, in a small crash-safe file of the data folder, so caps hold across runs. After each
// show the next video "loads" for a few seconds, during which none is available. Events are posted
// to the run's completion queue and land on the main thread in its next drain.
class HouseAds : public AdMediation {
public:
    // The file that remembers the day's shows.
    static constexpr const char* kFileName = HouseAdShowsFile::kFileName;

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
    std::optional<int64_t> CapLiftsAt(const std::string& placement) override;
    void ShowRewardedVideo(const std::string& placement) override;

    // The card on screen, or nullptr.
    Object* card() const;
    // Seconds left of the video on screen (0 when none).
    float SecondsLeft() const;
    const HouseAdsConfig& config() const { return config_; }
    // The shows of a placement counted for today.
    int ShownToday(const std::string& placement);

private:
    int64_t Now() const;
    // The next video becomes ready after the loading time.
    void StartLoading();
    // The card ends: watched to its end or closed early.
    void Finish(bool watchedToEnd);
    void Post(std::function<void()> fn);

    Runtime& rt_;
    HouseAdShowsFile file_;
    HouseAdPolicy policy_;
    HouseAdsConfig config_;
    std::function<int64_t()> clock_;
    AdEvents events_;
    bool inited_ = false, ready_ = false, debug_ = false;
    std::string showing_;
    Ref<HouseVideoCard> card_;
    // Pending loads of a provider that is gone must not touch it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
