/*
 * Judges whether a progress record fits a language's stage count, and can bring it into range.
 * Problem returns the first violation as text, while Fitted corrects a copy under the same limits,
 * so its result passes Problem for the same count. A limit changed in one has to change in the
 * other.
 */
#include "playerdata/records/RecordChecks.h"

#include <algorithm>

std::string RecordChecks::LevelProblem(int64_t stage, int64_t level, int64_t stages) {
    if (stage < 0 || stage > stages) return "stage " + std::to_string(stage) + " beyond the content";
    if (level < 0 || level > kMaxLevel) return "level " + std::to_string(level) + " beyond the content";
    // With 30 stages, (30, 0) means all cleared, but (30, 1) is refused.
    if (stage == stages && level != 0) return "level after the last stage";
    return {};
}

std::string RecordChecks::Problem(const UserInfo& u, int64_t stages) {
    if (u.coin < 0 || u.coin > kMaxCount) return "coin " + std::to_string(u.coin) + " out of range";
    if (auto why = LevelProblem(u.lastSL.stageIdx, u.lastSL.levelIdx, stages); !why.empty()) return why;
    if (u.hintInfo) {
        if (u.hintInfo->size() > kMaxHints) return "too many hint counters";
        for (int32_t h : *u.hintInfo)
            if (h < 0 || h > kMaxCount) return "hint counter out of range";
    }
    return {};
}

int32_t RecordChecks::ClampCoin(int64_t coin) {
    return static_cast<int32_t>(std::clamp<int64_t>(coin, 0, kMaxCount));
}

UserInfo RecordChecks::Fitted(UserInfo u, int64_t stages) {
    u.coin = ClampCoin(u.coin);
    StageLevel& sl = u.lastSL;
    if (sl.stageIdx < 0) sl = StageLevel{};
    // Only the level is reset: (12, 20000) becomes (12, 0).
    if (sl.levelIdx < 0 || sl.levelIdx > kMaxLevel) sl.levelIdx = 0;
    if (sl.stageIdx > stages || (sl.stageIdx == stages && sl.levelIdx != 0))
        sl = StageLevel{static_cast<int32_t>(stages), 0};
    if (u.hintInfo) {
        // One bad counter empties the whole list.
        bool bad = u.hintInfo->size() > kMaxHints;
        for (int32_t h : *u.hintInfo)
            bad = bad || h < 0 || h > kMaxCount;
        if (bad) u.hintInfo = std::vector<int32_t>{};
    }
    return u;
}
