#pragma once
#include <cstdint>
#include <string>

#include "playerdata/records/UserInfo.h"

// The ranges a player's record can hold, whether it comes from the cloud, a backup or the local files.
namespace RecordChecks {
// Counts above this are not a player's: coins, hints, steps.
constexpr int64_t kMaxCount = 100'000'000;
// Level indices above this are not content's.
constexpr int64_t kMaxLevel = 10'000;
// More hint counters than any level has answers.
constexpr size_t kMaxHints = 64;

// Why (stage, level) cannot be the challenging level of a language with `stages` stages ((stages, 0)
// is everything cleared); empty when it can.
std::string LevelProblem(int64_t stage, int64_t level, int64_t stages);
// Why `u` cannot be a player's record of a language with `stages` stages; empty when it can.
std::string Problem(const UserInfo& u, int64_t stages);
// `u` brought into the ranges: coins clamped, progress past the content made (stages, 0), unusable hint
// counters dropped. For records of an older form, where keeping the most progress beats a default.
UserInfo Fitted(UserInfo u, int64_t stages);
// `coin` brought into the range a purse holds.
int32_t ClampCoin(int64_t coin);
} // namespace RecordChecks
