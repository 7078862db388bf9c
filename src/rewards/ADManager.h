#pragma once
#include <vector>

#include "frame/Singleton.h"
#include "rewards/IADButton.h"
#include "rewards/RewardVideoType.h"

// The rewarded-video manager: whether a video can be shown, starting one, and the free-coin
// buttons of the current screen that follow availability. One for the whole run.
//
// This desktop build has no video service yet, so no video is ever available: the free-coin
// controls stay grey and ignore presses until the mediation backend lands here.
class ADManager : public Singleton<ADManager> {
public:
    RewardVideoType currRewardVideoType = RewardVideoType::GetCoinRewardVideo;
    bool isRewardVideoPlaying = false;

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
    // Starts a video of that kind; nothing while one plays or none is available.
    void ShowRewardedVideo(RewardVideoType rt);
    // Tells every registered button, in registration order, whether a free-coin video can be shown.
    void SetCoinAdButtons(bool isEnable);

private:
    // Whether the service has a video ready: none without a service.
    bool IsRewardedVideoAvailable() const { return false; }

    struct Entry {
        Ref<Component> owner;
        IADButton* button;
    };
    std::vector<Entry> coinAdButtons_;
};
