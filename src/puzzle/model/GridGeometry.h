#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "puzzle/model/GridCell.h"
#include "puzzle/model/LevelInfo.h"

// The shape rules of a square level grid, written once for the solver, the content tools and the in-game
// letter grid: which cells touch (the eight directions), which cells hold a block, which traces are legal.
namespace GridGeometry {

// The grid sizes the game lays out, smallest and largest.
inline constexpr int32_t kMinSize = 2;
inline constexpr int32_t kMaxSize = 6;
// The cell text a stage map writes for a cell with no block.
inline constexpr std::string_view kEmptyCell = "0";

// True when a cell's text means there is no block there: "0" or empty text.
bool IsEmptyCell(std::string_view cell);

// True when cell lies inside a size x size grid.
bool Inside(GridCell cell, int32_t size);

// True when a and b are two different cells at most one row and one column apart (eight directions).
bool AreNeighbours(GridCell a, GridCell b);

// The neighbours of cell that lie inside a size x size grid, in reading order (row by row, left to right).
std::vector<GridCell> Neighbours(GridCell cell, int32_t size);

// For every cell index row * size + col of a size x size grid, the bit set of its neighbours' indices, in
// the same numbering; empty for a size outside 1..8, whose cells do not fit 64 bits.
std::vector<uint64_t> NeighbourMasks(int32_t size);

// True when the cells can be traced on grid in this order: each inside the grid and holding a block, none
// twice, each a neighbour of the one before. The grid's size is its number of rows; no cells is trivially
// valid.
bool IsValidTrace(const LevelGrid& grid, std::span<const GridCell> trace);

} // namespace GridGeometry
