/*
 * Builds a grid by punching random holes, walking one path through every remaining cell, and
 * cutting the words from that path one after another. Each of up to twelve tries draws new holes.
 * All random choices come from rng, so the order and number of draws decide the grid for a given
 * seed.
 */
#include "puzzle/model/PathLayout.h"

#include <algorithm>
#include <utility>

#include "puzzle/model/GridGeometry.h"

// holes must lie in 0..size * size, and the letters must total the cells left, because the path is
// indexed by their running count.
std::optional<LevelGrid> PathLayout::Lay(int32_t size, int32_t holes,
                                         const std::vector<std::vector<std::string>>& words,
                                         DeterministicRng& rng) {
    const int32_t n = size * size;
    // Each cell's neighbours by index, in reading order: the walk's tie-breaks, and so the files, rest on it.
    std::vector<std::vector<int32_t>> neighbours(n);
    for (int32_t i = 0; i < n; ++i)
        for (const GridCell m : GridGeometry::Neighbours({i / size, i % size}, size))
            neighbours[i].push_back(m.row * size + m.col);
    for (int32_t tryHoles = 0; tryHoles < 12; ++tryHoles) {
        std::vector<int32_t> order(n);
        for (int32_t i = 0; i < n; ++i)
            order[i] = i;
        rng.Shuffle(order);
        std::vector<bool> free(n, true);
        for (int32_t i = 0; i < holes; ++i)
            free[order[i]] = false;
        const int32_t total = n - holes;

        // One path through every block (8-way moves make these easy to find); the words are cut from it.
        std::vector<int32_t> path;
        std::vector<bool> visited(n, false);
        int32_t budget = 4000;
        auto freeDegree = [&](int32_t cell) {
            int32_t d = 0;
            for (int32_t m : neighbours[cell])
                d += free[m] && !visited[m];
            return d;
        };
        auto walk = [&](auto&& self, int32_t cell) -> bool {
            path.push_back(cell);
            visited[cell] = true;
            if (static_cast<int32_t>(path.size()) == total) return true;
            // The count of onward cells sits above the low 32 bits, which hold a random number
            // below 2^30. A cell with 2 exits therefore sorts before one with 3 whatever was
            // drawn, and ties fall at random.
            std::vector<std::pair<uint64_t, int32_t>> next;
            for (int32_t m : neighbours[cell])
                if (free[m] && !visited[m])
                    next.emplace_back((uint64_t(freeDegree(m)) << 32) | rng.Below(1u << 30), m);
            std::sort(next.begin(), next.end());
            for (const auto& [key, m] : next) {
                // Once spent, the budget stays negative, so the outer calls break too and the try
                // is given up.
                if (--budget < 0) break;
                if (self(self, m)) return true;
            }
            path.pop_back();
            visited[cell] = false;
            return false;
        };
        // A cell has at most 8 neighbours, so 9 lets the first free cell win.
        int32_t start = -1, startDegree = 9;
        for (int32_t i : order) {
            if (!free[i]) continue;
            const int32_t d = freeDegree(i);
            if (d < startDegree) start = i, startDegree = d;
        }
        if (start < 0 || !walk(walk, start)) continue;

        std::vector<std::size_t> wordOrder(words.size());
        for (std::size_t i = 0; i < words.size(); ++i)
            wordOrder[i] = i;
        rng.Shuffle(wordOrder);
        LevelGrid grid(size, std::vector<std::string>(size, std::string(GridGeometry::kEmptyCell)));
        std::size_t at = 0;
        for (std::size_t w : wordOrder) {
            const auto& letters = words[w];
            // Reversal keeps the word on the same cells: with at 5 and three letters, the first
            // letter goes to path[7] and the last to path[5].
            const bool reversed = rng.Below(2) == 1;
            for (std::size_t k = 0; k < letters.size(); ++k) {
                const int32_t cell = path[at + (reversed ? letters.size() - 1 - k : k)];
                grid[cell / size][cell % size] = letters[k];
            }
            at += letters.size();
        }
        return grid;
    }
    return std::nullopt;
}
