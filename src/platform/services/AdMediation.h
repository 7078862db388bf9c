#pragma once
#include <functional>
#include <string>

// What a subscriber hears from the advertising mediation service, always on the main thread.
struct AdEvents {
    // A rewarded video was closed (watched or not).
    std::function<void()> closed;
    // Whether a rewarded video can be shown changed.
    std::function<void(bool available)> availabilityChanged;
    // A rewarded video was watched to the end under a placement.
    std::function<void(const std::string& placement)> rewarded;
};

// The advertising mediation service for rewarded videos.
class AdMediation {
public:
    virtual ~AdMediation() = default;
    // Starts the service for the app key with the rewarded-video unit.
    virtual void Init(const std::string& appKey) = 0;
    // Sets the receiver of the service's events (one per run).
    virtual void SetEvents(AdEvents events) = 0;
    // Debug aids: checks the integration and logs the adapters' diagnostics.
    virtual void ValidateIntegration() = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    // Lets the service follow the network state (videos become unavailable offline).
    virtual void TrackNetworkState(bool on) = 0;
    // True when a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    // True when the placement has reached its cap for now.
    virtual bool IsPlacementCapped(const std::string& placement) = 0;
    // Shows a rewarded video under a placement.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
};
