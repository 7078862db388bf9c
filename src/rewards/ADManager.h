#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/storage/DateTime.h"
#include "playerdata/records/AdVideoInfo.h"
#include "rewards/IADButton.h"
#include "rewards/RewardVideoType.h"

class AdMediation;

// The rewarded-video manager: whether a video can be shown, starting one, paying its reward into
// the coin area, and the free-coin buttons of the current screen that follow availability. One for
// the whole run; it starts the run's ad mediation service when it is created.
class ADManager : public Component {
public:
    AdVideoInfo adVideoCache;
    // Turns on the service's debug aids when the manager starts.
    bool isDebug = false;
    RewardVideoType currRewardVideoType = RewardVideoType::GetCoinRewardVideo;
    bool isRewardVideoPlaying = false;

    // Subscribes to the service's events, starts it with the settings' app key, loads the counters.
    void Awake() override;

    // Every screen when it starts: forgets the previous screen's buttons.
    void ResetCoinAdButtons();
    // The current screen's buttons that follow availability, in registration order (live ones only).
    std::vector<IADButton*> coinAdButtons() const;
    // Registers a button; `button` must be a component, forgotten once it is destroyed.
    void AddCoinAdButton(IADButton* button);
    // True when a video can be shown now and the placement is not capped.
    bool CanShowAdVideo(RewardVideoType rewardPlacement) const;
    // True when the service has capped the placement for now.
    bool IsCapped(RewardVideoType rewardPlacement) const;
    // The local time a capped placement may show again; nothing when it is not capped or the
    // service cannot say.
    std::optional<DateTime> CapLiftsAt(RewardVideoType rewardPlacement) const;
    // Starts a video of that kind; nothing while one plays or none is available (caps are the
    // service's call).
    void ShowRewardedVideo(RewardVideoType rt);
    // Tells every registered button, in registration order, whether a free-coin video can be shown.
    void SetCoinAdButtons(bool isEnable);

    // The service's events, on the main thread.
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    // Pays the kind last started (the service's placement is not trusted for that) and closes the
    // popup the video was started from.
    void RewardedVideoAdRewardedEvent(const std::string& placement);

    // The coins one watched video of a kind pays: 60, and twice that for the doubled offer.
    static int RewardOf(RewardVideoType type);

private:
    AdMediation& Mediation() const;

    struct Entry {
        Ref<Component> owner;
        IADButton* button;
    };
    std::vector<Entry> coinAdButtons_;
};
