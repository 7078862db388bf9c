#include "rewards/ADManager.h"

#include <cassert>

#include "frame/GlobalValue.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/services/AdMediation.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "playerdata/records/PlayerPrefsManager.h"

const char* RewardVideoTypeName(RewardVideoType type) {
    switch (type) {
    case RewardVideoType::GetCoinRewardVideo:
        return "GetCoinRewardVideo";
    case RewardVideoType::GetCoinRewardVideox3:
        return "GetCoinRewardVideox3";
    }
    return "GetCoinRewardVideo";
}

int ADManager::RewardOf(RewardVideoType type) {
    // The doubled offer pays twice the free coins, whatever its placement's name says.
    return type == RewardVideoType::GetCoinRewardVideox3 ? GlobalValue::hintCostMultiple * GlobalValue::adCost
                                                         : GlobalValue::adCost;
}

AdMediation& ADManager::Mediation() const { return runtime().services.Get<AdMediation>(); }

void ADManager::Awake() {
    // Reward coins fly from where the video stood, the middle of the screen: as a root canvas
    // (with nothing to draw) the manager's object sits there at any screen size.
    if (!object()->GetComponent<Canvas>()) object()->AddComponent<Canvas>();
    AdMediation& ads = Mediation();
    Log::Info("[QZ] Add Event calls");
    // The service outlives this object only on paper: events that land after it went hear nothing.
    Ref<ADManager> self(this);
    AdEvents events;
    events.closed = [self] {
        if (ADManager* m = self.get()) m->RewardedVideoAdClosedEvent();
    };
    events.availabilityChanged = [self](bool available) {
        if (ADManager* m = self.get()) m->RewardedVideoAvailabilityChangedEvent(available);
    };
    events.rewarded = [self](const std::string& placement) {
        if (ADManager* m = self.get()) m->RewardedVideoAdRewardedEvent(placement);
    };
    ads.SetEvents(std::move(events));

    Log::Info("---INIT---");
    ads.Init(runtime().services.Get<Settings>().GetString("/ads/appKey"), AdUnit::RewardedVideo);
    if (isDebug) {
        ads.SetAdaptersDebug(true);
        ads.ValidateIntegration();
    }
    ads.TrackNetworkState(true);

    coinAdButtons_.clear();
    // Made by the boot before the game's context: the store comes from the registry.
    adVideoCache = runtime().services.Get<PlayerPrefsManager>().GetAdVideoInfo();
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

bool ADManager::IsCapped(RewardVideoType rewardPlacement) const {
    return Mediation().IsPlacementCapped(RewardVideoTypeName(rewardPlacement));
}

std::optional<DateTime> ADManager::CapLiftsAt(RewardVideoType rewardPlacement) const {
    const auto at = Mediation().CapLiftsAt(RewardVideoTypeName(rewardPlacement));
    if (!at) return std::nullopt;
    return DateTime::LocalFromUnix(*at);
}

bool ADManager::CanShowAdVideo(RewardVideoType rewardPlacement) const {
    return Mediation().IsRewardedVideoAvailable() && !IsCapped(rewardPlacement);
}

void ADManager::ShowRewardedVideo(RewardVideoType rt) {
    // Capping is the service's call here; only a playing video or none ready stops a start.
    if (isRewardVideoPlaying || !Mediation().IsRewardedVideoAvailable()) return;
    currRewardVideoType = rt;
    isRewardVideoPlaying = true;
    Mediation().ShowRewardedVideo(RewardVideoTypeName(rt == RewardVideoType::GetCoinRewardVideox3
                                                          ? RewardVideoType::GetCoinRewardVideox3
                                                          : RewardVideoType::GetCoinRewardVideo));
}

void ADManager::SetCoinAdButtons(bool isEnable) {
    for (IADButton* b : coinAdButtons())
        b->SetAdButton(isEnable);
}

void ADManager::RewardedVideoAdClosedEvent() {
    Log::Info("[QZ] ON AD CLOSE!!");
    isRewardVideoPlaying = false;
}

void ADManager::RewardedVideoAvailabilityChangedEvent(bool available) {
    Log::Info(std::string("[QZ] Reward_Ad_Can_Availablitiy : ") + (available ? "True" : "False"));
    SetCoinAdButtons(available && !IsCapped(RewardVideoType::GetCoinRewardVideo));
}

void ADManager::RewardedVideoAdRewardedEvent(const std::string&) {
    const RewardVideoType kind = currRewardVideoType;
    GameContext& game = GameContext::Of(runtime());
    Log::Info(std::string("[QZ] Rewarded Video Reward!!!") + RewardVideoTypeName(kind));
    if (kind == RewardVideoType::GetCoinRewardVideo) {
        SetCoinAdButtons(CanShowAdVideo(RewardVideoType::GetCoinRewardVideo));
        if (!game.store.SetAdVideoInfo(adVideoCache))
            Log::Info("[QZ] the video counters are held until a save goes through");
    }
    isRewardVideoPlaying = false;
    game.popups.PopHidePopup();
    CoinArea* coins = game.FindInScreen<CoinArea>();
    if (!coins) {
        // Every screen that offers a video shows the coins; should the screen be gone, the
        // player still gets what they watched for.
        if (!game.store.SetCoin(CoinArea::SaturatingAdd(game.store.GetCoin(), RewardOf(kind))))
            Log::Info("[QZ] the video's coins are held until a save goes through");
        return;
    }
    coins->SetAsLastSibling(false);
    const Vec3 from = object()->rect().position();
    coins->AddCoinAndApply(RewardOf(kind), {from.x, from.y}, true);
}
