#include "rewards/ADManager.h"

#include <cassert>

const char* RewardVideoTypeName(RewardVideoType type) {
    switch (type) {
    case RewardVideoType::GetCoinRewardVideo:
        return "GetCoinRewardVideo";
    case RewardVideoType::GetCoinRewardVideox3:
        return "GetCoinRewardVideox3";
    }
    return "GetCoinRewardVideo";
}

void ADManager::Awake() {
    if (!AwakeAsPersistent()) return;
    coinAdButtons_.clear();
    isRewardVideoPlaying = false;
}

void ADManager::ResetCoinAdButtons() { coinAdButtons_.clear(); }

std::vector<IADButton*> ADManager::coinAdButtons() const {
    std::vector<IADButton*> out;
    for (const Entry& e : coinAdButtons_)
        if (e.owner) out.push_back(e.button);
    return out;
}

void ADManager::AddCoinAdButton(IADButton* button) {
    auto* owner = dynamic_cast<Component*>(button);
    assert(owner && "a free-coin button must be a component");
    if (owner) coinAdButtons_.push_back({owner, button});
}

bool ADManager::IsCapped(RewardVideoType) const { return false; }

bool ADManager::CanShowAdVideo(RewardVideoType rewardPlacement) const {
    return IsRewardedVideoAvailable() && !IsCapped(rewardPlacement);
}

void ADManager::ShowRewardedVideo(RewardVideoType rt) {
    // Capping is the service's call here; only a playing video or none ready stops a start.
    if (isRewardVideoPlaying || !IsRewardedVideoAvailable()) return;
    currRewardVideoType = rt;
    isRewardVideoPlaying = true;
}

void ADManager::SetCoinAdButtons(bool isEnable) {
    for (IADButton* b : coinAdButtons())
        b->SetAdButton(isEnable);
}
