#pragma once
#include <cstdint>
#include <vector>

#include "puzzle/model/GridCell.h"

// What the solver found out about a level.
enum class SolveStatus {
    // Every answer traced on its own blocks and every block used: paths holds one way.
    Solved,
    // No way exists.
    NoSolution,
    // The search hit its work limit before deciding.
    Undecided,
};

// One way to clear a level, or why there is none.
struct LevelSolution {
    // The outcome.
    SolveStatus status = SolveStatus::NoSolution;
    // For Solved: the path of each answer, in answer order, first letter first.
    std::vector<std::vector<GridCell>> paths;
    // Search nodes visited (for benchmarks and reports).
    uint64_t nodes = 0;
};
