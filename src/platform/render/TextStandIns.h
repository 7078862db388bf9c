#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/TextStyle.h"

class TextCache;

// While a text's pixel size keeps changing (a text under a scale tween) a rendering already made at
// a near size stands in, stretched; a size asked for a few frames in a row is wanted exactly.
class TextStandIns {
public:
    // A rendering that can stand in for another size, and its stretch.
    struct StandIn {
        std::string key;
        float stretch = 1;
    };
    // What drawing a text needs: whether its exact rendering is wanted now (asked for a few frames
    // in a row), and what could stand in meanwhile: a rendering within half to twice the size, or
    // any size at all.
    struct Plan {
        bool wanted = false;
        std::optional<StandIn> close, far;
    };
    // Counts this frame's ask for the text at `key` and finds what of `cache` could stand in;
    // forgets every ask once there are more than four per entry of `maxEntries`.
    Plan PlanFor(const std::string& utf8, const TextStyle& style, const std::string& key,
                 const TextCache& cache, size_t maxEntries);
    // A new frame: what "a few frames in a row" counts in.
    void NextFrame() { ++frame_; }
    // Forgets every ask.
    void Clear() { asks_.clear(); }

private:
    struct Ask {
        uint64_t frame = 0;
        int streak = 0;
    };
    std::unordered_map<std::string, Ask> asks_;
    uint64_t frame_ = 1;
};
