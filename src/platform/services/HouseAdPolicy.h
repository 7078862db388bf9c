#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/services/HouseAdShows.h"

struct HouseAdsConfig;

// When a house video may be shown under a placement: fewer shows than the daily cap on the local
// day, and the pacing passed since the last one. A new local day starts the counts again; pacing
// still remembers the last show. Times are Unix seconds.
class HouseAdPolicy {
public:
    // Starts from the shows kept (a new day, or a day gone by, counts from nothing).
    explicit HouseAdPolicy(HouseAdShows shows = {}) : shows_(std::move(shows)) {}
    // The shows of a placement counted for the day of `now`.
    int ShownToday(const std::string& placement, int64_t now);
    // True when the placement has reached its cap for the day of `now`, or is still paced.
    bool IsCapped(const std::string& placement, int64_t now, const HouseAdsConfig& config);
    // When a placement capped at `now` may show again: the next local day for the daily cap, the
    // pacing's end, whichever is later; nothing when it is not capped or never may show.
    std::optional<int64_t> CapLiftsAt(const std::string& placement, int64_t now,
                                      const HouseAdsConfig& config);
    // Counts a show under the placement at `now`.
    void CountShow(const std::string& placement, int64_t now);
    // The shows as counted, to keep.
    const HouseAdShows& shows() const { return shows_; }

private:
    // Starts a new day's counts when the local date moved on.
    void RollDay(int64_t now);
    HouseAdShows shows_;
};
