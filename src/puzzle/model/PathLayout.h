#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/model/DeterministicRng.h"
#include "puzzle/model/LevelInfo.h"

// Lays words out on a grid along one path through every block, so each word sits on neighbouring cells of
// its own: the shared layout of the stage generator and the daily puzzle.
class PathLayout {
public:
    // A size × size grid with `holes` empty cells holding every word (each a list of letters, their letters
    // filling exactly the other cells); nothing when no path was found in a few tries.
    static std::optional<LevelGrid> Lay(int32_t size, int32_t holes,
                                        const std::vector<std::vector<std::string>>& words,
                                        DeterministicRng& rng);
};
