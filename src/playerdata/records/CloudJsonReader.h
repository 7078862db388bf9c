#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "playerdata/records/Category.h"
#include "playerdata/records/RecordChecks.h"
#include "playerdata/records/UserInfo.h"
#include "playerdata/records/UserMiscInfo.h"

// Reads the three cloud texts, which come from outside the game: a value of the wrong shape (bad JSON,
// wrong type, unknown language, a negative or absurd number, a stage the content does not have) is left
// out and reported through `problem`, so the matching local data stands. Never throws.
class CloudJsonReader {
public:
    // The number of stages of a content language; progress may point at most at (count, 0).
    std::function<int(CountryType)> stageCount;
    // Receives one line per value left out.
    std::function<void(const std::string&)> problem;

    // Counts above this are not a player's: coins, hints, steps.
    static constexpr int64_t kMaxCount = RecordChecks::kMaxCount;
    // Level indices above this are not content's.
    static constexpr int64_t kMaxLevel = RecordChecks::kMaxLevel;

    // The records of the languages that read well; nothing when none does.
    std::optional<UserInfoDic> UserInfo(std::string_view text) const;
    // The settings record; nothing when any field is unusable (they are taken together or not at all).
    std::optional<UserMiscInfo> UserMisc(std::string_view text) const;
    // The collection lists of the languages that read well; nothing when none does.
    std::optional<CollectionDic> Collection(std::string_view text) const;

private:
    void Problem(const std::string& line) const;
};
