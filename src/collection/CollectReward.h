#pragma once
#include <string>
#include <vector>

class GameContext;

// The reward of a completed word category, paid exactly once. The names of the categories paid are kept
// per content language under "userInfo.txt?tag=<language>collectingPaid", written in the same save as the
// coins, so a reward is either paid and marked or neither.
namespace CollectReward {
// The save identifier of the current language's list of paid categories.
std::string PaidId(const GameContext& game);
// The completed categories of the current language whose reward is not stored yet, by catalogue index.
// The first time a language is asked (data from before the list existed, whose rewards were paid when
// they were earned) every category complete by then is recorded as paid.
std::vector<int> Unpaid(const GameContext& game);
// Stores the reward of catalogue category `categoryIdx` with its mark, in one save, taking the coins
// through the coin area when one is up (it shows them later); false when it was paid already.
bool Pay(const GameContext& game, int categoryIdx);
// Pays every completed category still unpaid (when the grid or the collection opens) and shows the
// coins; returns how many were paid.
int PayOutstanding(GameContext& game);
} // namespace CollectReward
