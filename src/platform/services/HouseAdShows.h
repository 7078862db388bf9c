#pragma once
#include <cstdint>
#include <map>
#include <string>

// The house videos shown: per placement, how many on the local day `day` ("2025-12-24"), and when
// the last one was.
struct HouseAdShows {
    struct Placement {
        int count = 0;         // shows on `day`
        int64_t lastShown = 0; // Unix seconds of the last show, for pacing
    };
    std::string day;
    std::map<std::string, Placement> placements;
};
