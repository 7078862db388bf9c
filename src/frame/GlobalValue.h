#pragma once
#include <map>
#include <string>

#include "base/CountryType.h"
#include "base/StageLevel.h"

// Run-wide values: fixed prices and places, and the values of the running game, which start as
// written here with every run and are never stored.
struct GlobalValue {
    static constexpr int adCost = 60;
    static constexpr int levelClearCost = 3;
    static constexpr int stageClearCost = 20;
    static constexpr int hintCost = 60;
    static constexpr int hintCostMultiple = 2;
    static constexpr int collectingCost = 40;
    static constexpr int coinAdPopupDelaySec = 86400;
    static constexpr int adCoolTimeHour = 24;
    static constexpr StageLevel korNoticeSL{0, 6};
    static constexpr StageLevel chnNoticeSL{0, 6};

    int currStageIdx = 0;
    int currLevelIdx = 0;
    std::string nextScene;
    std::map<CountryType, StageLevel> tuto1, tuto2, tuto3;
    bool isFirstStartApp = false;
    bool isFirstAccess = true;
    bool willAskSync = false;

    // The values of the running game (made with its first use in the run, gone with the run).
    static GlobalValue& Run();
};
