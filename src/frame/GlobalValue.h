/*
 * Collects compile-time constants in one type, which holds no data per object.
 */
#pragma once
#include "base/StageLevel.h"

// The game's fixed prices, waits and places.
struct GlobalValue {
    static constexpr int adCost = 60;
    static constexpr int levelClearCost = 3;
    static constexpr int stageClearCost = 20;
    static constexpr int hintCost = 60;
    static constexpr int hintCostMultiple = 2;
    static constexpr int collectingCost = 40;
    // 86400 seconds is 24 × 3600, the same span as adCoolTimeHour but in another unit.
    static constexpr int coinAdPopupDelaySec = 86400;
    static constexpr int adCoolTimeHour = 24;
    static constexpr StageLevel korNoticeSL{0, 6};
    static constexpr StageLevel chnNoticeSL{0, 6};
};
