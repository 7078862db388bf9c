/*
 * Holds the grid rules: which cells count as empty, which touch, and whether a traced path is
 * legal. Diagonal cells are neighbours, and the neighbour lists, bit masks and trace check agree
 * on that.
 */
#include "puzzle/model/GridGeometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace GridGeometry {

bool IsEmptyCell(std::string_view cell) { return cell.empty() || cell == kEmptyCell; }

bool Inside(GridCell cell, int32_t size) {
    return cell.row >= 0 && cell.col >= 0 && cell.row < size && cell.col < size;
}

bool AreNeighbours(GridCell a, GridCell b) {
    return a != b && std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1;
}

std::vector<GridCell> Neighbours(GridCell cell, int32_t size) {
    std::vector<GridCell> out;
    out.reserve(8);
    for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc) {
            const GridCell next{cell.row + dr, cell.col + dc};
            if ((dr != 0 || dc != 0) && Inside(next, size)) out.push_back(next);
        }
    return out;
}

std::vector<uint64_t> NeighbourMasks(int32_t size) {
    // Each cell needs its own bit, so 8 x 8 = 64 cells is the most a mask can hold; other sizes
    // give an empty vector.
    if (size < 1 || size > 8) return {};
    // Worked out once per size: every solver of every level asks.
    static const std::array<std::vector<uint64_t>, 9> bySize = [] {
        std::array<std::vector<uint64_t>, 9> all;
        for (int32_t n = 1; n <= 8; ++n) {
            all[n].assign(static_cast<std::size_t>(n * n), 0);
            // Bits are numbered row by row: in a 3 x 3 grid, cell 0 touches cells 1, 3 and 4,
            // giving 2 + 8 + 16 = 26.
            for (int32_t i = 0; i < n * n; ++i)
                for (GridCell next : Neighbours({i / n, i % n}, n))
                    all[n][i] |= 1ULL << (next.row * n + next.col);
        }
        return all;
    }();
    return bySize[size];
}

bool IsValidTrace(const LevelGrid& grid, std::span<const GridCell> trace) {
    const auto size = static_cast<int32_t>(grid.size());
    // An empty trace passes. The bounds test must come first, since the later checks index the
    // grid with the cell.
    for (std::size_t k = 0; k < trace.size(); ++k) {
        const GridCell cell = trace[k];
        // A ragged row is no wider than it is written.
        if (!Inside(cell, size) || static_cast<std::size_t>(cell.col) >= grid[cell.row].size()) return false;
        if (IsEmptyCell(grid[cell.row][cell.col])) return false;
        if (k > 0 && !AreNeighbours(trace[k - 1], cell)) return false;
        // Searches only the earlier cells, so a path may not visit a cell twice.
        if (std::find(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(k), cell) !=
            trace.begin() + static_cast<std::ptrdiff_t>(k))
            return false;
    }
    return true;
}

} // namespace GridGeometry
