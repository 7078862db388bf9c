#pragma once
#include <cstdint>

#include "base/CountryType.h"

// The per-installation settings: tutorial step, sound, chosen content language, the two special
// tutorials and the level-selection visit counter.
struct UserMiscInfo {
    int32_t tutoStep = 0;
    bool sound = true;
    CountryType countryType = CountryType::None;
    bool koreanSpecialTuto = false;
    bool chineseSpecialTuto = false;
    int32_t visitedSelectLevel = 0;

    // Equal field by field.
    bool operator==(const UserMiscInfo&) const = default;
};
