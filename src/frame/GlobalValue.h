#pragma once
#include <map>
#include <string>

#include "base/CountryType.h"
#include "base/StageLevel.h"

// Run-wide values: they start with these values when the process starts and are never stored.
struct GlobalValue {
    static inline int currStageIdx = 0;
    static inline int currLevelIdx = 0;
    static constexpr int adCost = 60;
    static constexpr int levelClearCost = 3;
    static constexpr int stageClearCost = 20;
    static constexpr int hintCost = 60;
    static constexpr int hintCostMultiple = 2;
    static constexpr int collectingCost = 40;
    static constexpr int coinAdPopupDelaySec = 86400;
    static constexpr int adCoolTimeHour = 24;
    static inline const StageLevel korNoticeSL{0, 6};
    static inline const StageLevel chnNoticeSL{0, 6};
    static inline std::string nextScene;
    static inline std::map<CountryType, StageLevel> tuto1, tuto2, tuto3;
    static inline bool isFirstStartApp = false;
    static inline bool isFirstAccess = true;
    static inline bool willAskSync = false;

    // Puts every value back to its process-start value (a new game run in the same process).
    static void Reset() {
        currStageIdx = currLevelIdx = 0;
        nextScene.clear();
        tuto1.clear(), tuto2.clear(), tuto3.clear();
        isFirstStartApp = false;
        isFirstAccess = true;
        willAskSync = false;
    }
};
