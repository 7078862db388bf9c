#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "puzzle/model/GridCell.h"
#include "puzzle/model/LevelInfo.h"
#include "puzzle/model/LevelSolution.h"

// Decides whether a level can be cleared: every answer traced on its own path of distinct, 8-way
// neighbouring, non-empty cells, no cell shared by two answers, and every non-empty cell used.
class LevelSolver {
public:
    // A trace of one answer after which no answer can be spelled from the blocks left.
    struct DeadEnd {
        // The answer index that was traced.
        std::size_t answer = 0;
        // The blocks it was traced on.
        std::vector<GridCell> path;
    };

    // Prepares the search: lists every way each answer can be traced (cell sets, one path per set). Stops
    // listing after maxPathSteps search steps, and Solve stops after maxSearchNodes nodes; either leaves
    // the level Undecided.
    LevelSolver(const std::vector<std::string>& answers, const LevelGrid& problem,
                uint64_t maxPathSteps = 20'000'000, uint64_t maxSearchNodes = UINT64_MAX);

    // Finds one solution, or proves there is none.
    LevelSolution Solve();

    // The first trace of an answer (answer order, then path order) that leaves a grid on which no answer can
    // be spelled, if any: the situation the reset button is for.
    std::optional<DeadEnd> FindDeadEndTrace() const;

    // The number of distinct cell sets each answer can be traced on.
    std::vector<std::size_t> PathCounts() const;

    // False when path listing hit its limit.
    bool PathsComplete() const { return complete_; }

private:
    struct Way {
        uint64_t mask = 0;
        std::vector<uint8_t> cells;
    };

    bool Search(uint64_t used, uint64_t remaining, std::vector<std::size_t>& chosen);
    std::vector<GridCell> ToCells(const std::vector<uint8_t>& cells) const;

    int32_t size_ = 0;
    uint64_t full_ = 0;
    bool complete_ = true;
    bool shapeOk_ = true;
    std::vector<std::vector<Way>> ways_;
    uint64_t nodes_ = 0;
    uint64_t maxNodes_ = UINT64_MAX;
    bool outOfNodes_ = false;
    struct StateHash {
        std::size_t operator()(const std::pair<uint64_t, uint64_t>& s) const {
            return std::hash<uint64_t>()(s.first * 0x9E3779B97F4A7C15ULL ^ s.second);
        }
    };
    // Search states (used cells, answers left) already shown to fail.
    std::unordered_set<std::pair<uint64_t, uint64_t>, StateHash> failed_;
};
