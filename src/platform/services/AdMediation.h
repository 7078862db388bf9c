#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What a subscriber hears from the advertising mediation service, always on the main thread and
// never inside the call that caused it (a show, a close press): posted to the next drain.
struct AdEvents {
    // A rewarded video was closed (watched or not); after `rewarded` when it was watched.
    std::function<void()> closed;
    // Whether a rewarded video can be shown changed.
    std::function<void(bool available)> availabilityChanged;
    // A rewarded video was watched to the end under a placement.
    std::function<void(const std::string& placement)> rewarded;
};

// The ad units a game may start the service with; the game uses rewarded videos only.
enum class AdUnit { RewardedVideo };

// The advertising mediation service for rewarded videos.
class AdMediation {
public:
    virtual ~AdMediation() = default;
    // Starts the service for the app key with one ad unit; availability follows as an event.
    virtual void Init(const std::string& appKey, AdUnit unit) = 0;
    // Sets the receiver of the service's events (one per run).
    virtual void SetEvents(AdEvents events) = 0;
    // Debug aids: checks the integration and logs the adapters' diagnostics.
    virtual void ValidateIntegration() = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    // Lets the service follow the network state (videos become unavailable offline).
    virtual void TrackNetworkState(bool on) = 0;
    // True when a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    // True when the placement has reached its cap (a count per day, or its pacing) for now.
    virtual bool IsPlacementCapped(const std::string& placement) = 0;
    // For a capped placement, the Unix time its cap lifts; nothing when it is not capped or the
    // service cannot say.
    virtual std::optional<int64_t> CapLiftsAt(const std::string& placement) = 0;
    // Shows a rewarded video under a placement; one that cannot be shown is reported closed.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
};
