/*
 * Checks the geometry the letter grid rests on: which cells touch, which cells hold a block and
 * which paths are valid traces. The neighbour list is first held against a separate rule based on
 * where a cell sits, and the bit masks are then held against that list, so a fault in the list
 * shows up in the first test. The trace cases bring neighbours, holes and grid borders together.
 */
#include "puzzle/model/GridGeometry.h"

#include <bit>
#include <gtest/gtest.h>
#include <set>

namespace {

// Where a cell sits decides how many neighbours it has: 3 in a corner, 5 on an edge, 8 inside.
int32_t ExpectedNeighbourCount(GridCell cell, int32_t size) {
    // A cell on both a row edge and a column edge is a corner, so every cell of a 2 by 2 grid has
    // 3 neighbours. The rule needs a size of at least 2: a single cell would count as a corner and
    // be given 3.
    const bool rowEdge = cell.row == 0 || cell.row == size - 1;
    const bool colEdge = cell.col == 0 || cell.col == size - 1;
    return rowEdge && colEdge ? 3 : rowEdge || colEdge ? 5 : 8;
}

std::string Name(GridCell c) { return testing::PrintToString(std::vector<int32_t>{c.row, c.col}); }

std::string SizeName(int32_t size) {
    return testing::PrintToString(size) + " by " + testing::PrintToString(size);
}

} // namespace

TEST(GridGeometry, CornersEdgesAndCentreHaveTheirNeighbourCounts) {
    struct Case {
        int32_t size;
        GridCell cell;
        int32_t count;
    };
    const Case cases[] = {
        {2, {0, 0}, 3}, {2, {1, 1}, 3}, {3, {0, 0}, 3}, {3, {0, 1}, 5}, {3, {1, 1}, 8},
        {3, {2, 2}, 3}, {4, {0, 3}, 3}, {4, {3, 1}, 5}, {4, {2, 2}, 8}, {5, {2, 2}, 8},
        {5, {4, 0}, 3}, {5, {1, 4}, 5}, {6, {5, 5}, 3}, {6, {0, 2}, 5}, {6, {3, 3}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SizeName(c.size) + ", cell " + Name(c.cell));
        EXPECT_EQ(static_cast<int32_t>(GridGeometry::Neighbours(c.cell, c.size).size()), c.count);
    }
    // And every cell of every size the game lays out, against the rule of where it sits.
    for (int32_t size = GridGeometry::kMinSize; size <= GridGeometry::kMaxSize; ++size)
        for (int32_t r = 0; r < size; ++r)
            for (int32_t c = 0; c < size; ++c) {
                const GridCell cell{r, c};
                SCOPED_TRACE(SizeName(size) + ", cell " + Name(cell));
                const std::vector<GridCell> list = GridGeometry::Neighbours(cell, size);
                EXPECT_EQ(static_cast<int32_t>(list.size()), ExpectedNeighbourCount(cell, size));
                EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << "reading order";
                for (GridCell n : list) {
                    EXPECT_TRUE(GridGeometry::Inside(n, size)) << Name(n);
                    // Asked in both directions, because a trace may step either way between two
                    // cells.
                    EXPECT_TRUE(GridGeometry::AreNeighbours(cell, n)) << Name(n);
                    EXPECT_TRUE(GridGeometry::AreNeighbours(n, cell)) << Name(n);
                }
            }
}

TEST(GridGeometry, MasksAgreeWithTheNeighbourList) {
    // Size 8 is the largest whose cells fit, as its 64 cells fill a 64-bit mask exactly. Size 1 is
    // the other end, where the only mask has to be 0.
    for (int32_t size = 1; size <= 8; ++size) {
        SCOPED_TRACE(size);
        const std::vector<uint64_t> masks = GridGeometry::NeighbourMasks(size);
        ASSERT_EQ(masks.size(), static_cast<std::size_t>(size * size));
        for (int32_t i = 0; i < size * size; ++i) {
            // Bit row * size + col stands for a cell. In a 3 by 3 grid the corner, cell 0, touches
            // cells 1, 3 and 4, so its mask is 2 + 8 + 16 = 26. The shifted one has to be 64 bits
            // wide, because cell numbers go up to 63.
            uint64_t fromList = 0;
            for (GridCell n : GridGeometry::Neighbours({i / size, i % size}, size))
                fromList |= 1ULL << (n.row * size + n.col);
            EXPECT_EQ(masks[i], fromList) << "cell " << i;
            // The shift binds tighter than the &, so this reads bit i. The loop after it visits
            // each neighbour in turn: countr_zero gives the lowest set bit and m &= m - 1 clears
            // it.
            EXPECT_EQ(masks[i] >> i & 1, 0u) << "a cell is not its own neighbour";
            // Symmetric: b is next to a exactly when a is next to b.
            for (uint64_t m = masks[i]; m; m &= m - 1)
                EXPECT_EQ(masks[std::countr_zero(m)] >> i & 1, 1u);
        }
    }
    EXPECT_TRUE(GridGeometry::NeighbourMasks(9).empty()) << "81 cells do not fit 64 bits";
    EXPECT_TRUE(GridGeometry::NeighbourMasks(0).empty());
}

TEST(GridGeometry, EmptyCellsHoldNoBlock) {
    EXPECT_TRUE(GridGeometry::IsEmptyCell("0"));
    EXPECT_TRUE(GridGeometry::IsEmptyCell(""));
    // Only "0" and the empty text are holes. The letter O, a double zero and a space all count as
    // blocks.
    for (const char* block : {"A", "O", "00", "\xEA\xB0\x80", " "})
        EXPECT_FALSE(GridGeometry::IsEmptyCell(block)) << block;
}

TEST(GridGeometry, TraceValidity) {
    // C A T
    // D 0 G
    // X O Z
    const LevelGrid grid = {{"C", "A", "T"}, {"D", "0", "G"}, {"X", "O", ""}};
    struct Case {
        const char* why;
        std::vector<GridCell> trace;
        bool valid;
    };
    // The path around the hole reads C D O G A and turns through three diagonal steps. The step
    // from (0, 2) to (1, 0) joins cells 2 and 3 in reading order, so a test on cell numbers alone
    // would wrongly let it through. An empty trace and a single block count as valid.
    const Case cases[] = {
        {"a row, left to right", {{0, 0}, {0, 1}, {0, 2}}, true},
        {"a diagonal step", {{1, 0}, {2, 1}}, true},
        {"around the hole, turning", {{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 1}}, true},
        {"one block", {{2, 0}}, true},
        {"nothing traced", {}, true},
        {"a knight's move", {{0, 0}, {2, 1}}, false},
        {"a repeated cell", {{0, 0}, {0, 1}, {0, 0}}, false},
        {"a repeated cell, not back to back", {{0, 1}, {0, 2}, {1, 2}, {0, 1}}, false},
        {"the same cell twice in a row", {{0, 1}, {0, 1}}, false},
        {"through the hole", {{0, 1}, {1, 1}, {2, 1}}, false},
        {"onto an empty-text cell", {{1, 2}, {2, 2}}, false},
        {"a jump across a row", {{0, 0}, {2, 0}}, false},
        {"a jump along a row", {{0, 0}, {0, 2}}, false},
        {"from the last column to the next row's first", {{0, 2}, {1, 0}}, false},
        {"off the grid", {{0, 2}, {0, 3}}, false},
        {"a negative cell", {{0, 0}, {-1, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GridGeometry::IsValidTrace(grid, c.trace), c.valid);
    }
    const LevelGrid ragged = {{"A", "B"}, {"C"}};
    // Cell (1, 1) touches (0, 0) and lies inside a 2 by 2 square, so only the length of its own
    // row rules it out. Reading it without that test would go past the end of the row.
    EXPECT_FALSE(GridGeometry::IsValidTrace(ragged, std::vector<GridCell>{{0, 0}, {1, 1}}))
        << "a short row ends where it is written";
}
