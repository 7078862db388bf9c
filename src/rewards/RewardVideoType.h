#pragma once
#include <cstdint>

// The two rewarded-video offers; each one's placement at the mediation service is its name.
enum class RewardVideoType : int32_t { GetCoinRewardVideo = 0, GetCoinRewardVideox3 = 1 };

// The placement name of a kind ("GetCoinRewardVideo", "GetCoinRewardVideox3").
const char* RewardVideoTypeName(RewardVideoType type);
