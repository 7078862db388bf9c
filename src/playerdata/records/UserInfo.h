#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/CountryType.h"
#include "base/StageLevel.h"

// One content language's progress: coins, the challenging level, the hint counters of that level and the
// all-clear mark. Records are shared by pointer, as the legacy data shares them by identity.
struct UserInfo {
    int32_t coin = 200;
    StageLevel lastSL{};
    std::optional<std::vector<int32_t>> hintInfo = std::vector<int32_t>{}; // absent only in old data
    bool isAllClear = false;

    // Sets the four fields.
    void InitUserInfo(int32_t coin_, StageLevel lastSL_, std::optional<std::vector<int32_t>> hintInfo_,
                      bool isAllClear_) {
        coin = coin_;
        lastSL = lastSL_;
        hintInfo = std::move(hintInfo_);
        isAllClear = isAllClear_;
    }
    // Equal field by field (an absent hint array equals an empty one: both mean no hints).
    bool operator==(const UserInfo& o) const {
        auto hints = [](const UserInfo& u) { return u.hintInfo ? *u.hintInfo : std::vector<int32_t>{}; };
        return coin == o.coin && lastSL == o.lastSL && hints(*this) == hints(o) && isAllClear == o.isAllClear;
    }
};

// The records of the content languages, by language.
using UserInfoDic = std::map<CountryType, std::shared_ptr<UserInfo>>;
