#pragma once
#include <compare>
#include <cstdint>
#include <string>

// A level's place in the game: zero-based stage index and zero-based level index within that stage.
struct StageLevel {
    int32_t stageIdx = 0;
    int32_t levelIdx = 0;

    // Two positions are equal when both indices are equal.
    friend bool operator==(const StageLevel&, const StageLevel&) = default;
    // Positions order by stage first, then by level.
    friend std::strong_ordering operator<=>(const StageLevel&, const StageLevel&) = default;

    // The diagnostic form "(STAGE Idx): 1 / (LEVEL Idx): 2".
    std::string ToString() const {
        return "(STAGE Idx): " + std::to_string(stageIdx) + " / (LEVEL Idx): " + std::to_string(levelIdx);
    }
};
