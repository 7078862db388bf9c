/*
 * Decides whether a placement may show a video, and when a blocked one may again, from the counts
 * and last show times in shows_. Each question and each count first goes through RollDay, so the
 * counts belong to the local day of the `now` passed in. CountShow records without checking, so
 * callers ask IsCapped first.
 */
#include "platform/services/HouseAdPolicy.h"

#include <algorithm>
#include <cstdio>

#include "platform/services/HouseAdsConfig.h"
#include "platform/storage/DateTime.h"

namespace {
std::string LocalDay(int64_t unixSeconds) {
    int y, m, d, hh, mm, ss;
    int64_t sub;
    DateTime::LocalFromUnix(unixSeconds).ToCivil(y, m, d, hh, mm, ss, sub);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// The Unix time of the next local midnight after `unixSeconds`.
int64_t NextLocalDay(int64_t unixSeconds) {
    int y, m, d, hh, mm, ss;
    int64_t sub;
    DateTime::LocalFromUnix(unixSeconds).ToCivil(y, m, d, hh, mm, ss, sub);
    const auto midnight = DateTime::FromCivil(y, m, d, 0, 0, 0, 0, DateTimeKind::Local);
    // Without a valid local midnight, a plain day from now is the answer.
    return midnight ? midnight->AddHours(24).ToUnixSeconds() : unixSeconds + 24 * 3600;
}
} // namespace

void HouseAdPolicy::RollDay(int64_t now) {
    const std::string today = LocalDay(now);
    // Any other date resets the counts, an earlier one too, as when the clock is set back.
    if (today == shows_.day) return;
    shows_.day = today;
    // A new day starts the counts again; pacing still remembers the last show.
    for (auto& [name, p] : shows_.placements)
        p.count = 0;
}

int HouseAdPolicy::ShownToday(const std::string& placement, int64_t now) {
    RollDay(now);
    auto it = shows_.placements.find(placement);
    return it == shows_.placements.end() ? 0 : it->second.count;
}

bool HouseAdPolicy::IsCapped(const std::string& placement, int64_t now, const HouseAdsConfig& config) {
    RollDay(now);
    auto it = shows_.placements.find(placement);
    // A placement never shown has no pacing to wait for; only a cap of zero blocks it.
    if (it == shows_.placements.end()) return config.dailyCapPerPlacement <= 0;
    const HouseAdShows::Placement& p = it->second;
    if (p.count >= config.dailyCapPerPlacement) return true;
    // Compared this way round, a last show from a file far in the past or future cannot overflow.
    return config.pacingSeconds > 0 && p.lastShown > now - config.pacingSeconds;
}

std::optional<int64_t> HouseAdPolicy::CapLiftsAt(const std::string& placement, int64_t now,
                                                 const HouseAdsConfig& config) {
    // A cap of zero never lifts, so there is no time to give. Past this line the placement must
    // have an entry, so at() cannot throw.
    if (!IsCapped(placement, now, config) || config.dailyCapPerPlacement <= 0) return std::nullopt;
    const HouseAdShows::Placement& p = shows_.placements.at(placement);
    int64_t at = now;
    if (p.count >= config.dailyCapPerPlacement) at = NextLocalDay(now);
    // The later limit wins: capped at 23:30 with an hour's pacing, the answer is 00:30, not
    // midnight.
    if (config.pacingSeconds > 0 && p.lastShown > now - config.pacingSeconds)
        at = std::max(at, p.lastShown + config.pacingSeconds);
    return at;
}

void HouseAdPolicy::CountShow(const std::string& placement, int64_t now) {
    RollDay(now);
    HouseAdShows::Placement& p = shows_.placements[placement];
    ++p.count;
    p.lastShown = now;
}
