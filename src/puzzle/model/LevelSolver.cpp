/*
 * Solves a level as an exact cover over 64-bit cell masks. The constructor lists, for each answer,
 * the cell sets it can be traced on; Solve then picks one set per answer so that none overlap and
 * all blocks are used. Search does the picking by backtracking and remembers states that failed.
 * Solve and FindDeadEndTrace check shapeOk_ and complete_ first, since lists that were cut short
 * prove nothing.
 */
#include "puzzle/model/LevelSolver.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>

#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/LetterText.h"

LevelSolver::LevelSolver(const std::vector<std::string>& answers, const LevelGrid& problem,
                         uint64_t maxPathSteps, uint64_t maxSearchNodes)
    : maxNodes_(maxSearchNodes) {
    size_ = static_cast<int32_t>(problem.size());
    // Sized before the shape checks, so PathCounts gives one zero per answer even for a refused
    // grid.
    ways_.resize(answers.size());
    // Masks are 64 bits and the answer set is a 64-bit set too.
    if (size_ == 0 || size_ > 8 || answers.size() > 64) {
        shapeOk_ = false;
        return;
    }
    for (const auto& row : problem) {
        if (static_cast<int32_t>(row.size()) != size_) {
            shapeOk_ = false;
            return;
        }
    }
    const int32_t n = size_ * size_;
    // A grid has at most 64 distinct letters: a short list searched in order beats hashing each one.
    // A letter of up to seven bytes (every real one) compares as one packed number.
    struct Letter {
        uint64_t key;
        std::string_view text;
    };
    constexpr uint64_t kLong = ~0ULL;
    const auto keyOf = [](std::string_view letter) {
        if (letter.size() > 7) return kLong;
        // The length leads the bytes, so the one-byte letter A packs to 0x0141. With at most seven
        // bytes the top byte is 7 or less, so no packed key can equal kLong.
        uint64_t key = letter.size();
        for (char ch : letter)
            key = key << 8 | static_cast<uint8_t>(ch);
        return key;
    };
    std::vector<Letter> letterIds;
    const auto idOf = [&](std::string_view letter) {
        const uint64_t key = keyOf(letter);
        for (std::size_t id = 0; id < letterIds.size(); ++id)
            if (letterIds[id].key == key && (key != kLong || letterIds[id].text == letter))
                return static_cast<int32_t>(id);
        return -1;
    };
    // Empty cells keep -1, which no word id equals, so a path can't start or step on them.
    std::vector<int32_t> letterOf(n, -1);
    for (int32_t i = 0; i < n; ++i) {
        const std::string& cell = problem[i / size_][i % size_];
        if (GridGeometry::IsEmptyCell(cell)) continue;
        full_ |= 1ULL << i;
        letterOf[i] = idOf(cell);
        if (letterOf[i] < 0) {
            letterOf[i] = static_cast<int32_t>(letterIds.size());
            letterIds.push_back({keyOf(cell), cell});
        }
    }
    const std::vector<uint64_t> neighbours = GridGeometry::NeighbourMasks(size_);

    // One step budget for all answers together, not one for each.
    uint64_t steps = 0;
    // Kept across answers so that each answer reuses their storage.
    std::vector<int32_t> word;
    std::unordered_map<uint64_t, std::size_t> seen;
    std::vector<uint8_t> path;
    for (std::size_t a = 0; a < answers.size() && complete_; ++a) {
        word.clear();
        bool spellable = true;
        for (std::string_view letter : LetterText::SplitLetterViews(answers[a])) {
            const int32_t id = idOf(letter);
            if (id < 0) {
                spellable = false;
                break;
            }
            word.push_back(id);
        }
        // The answer keeps an empty way list, which Solve takes as no solution.
        if (!spellable || word.empty()) continue;
        seen.clear();
        path.clear();
        // Depth-first listing of every path; paths over the same cells are one way for the cover.
        auto extend = [&](auto&& self, int32_t cell, uint64_t mask) -> void {
            // Leaves before the push, so the pop at the end of extend matches the push of the same
            // call.
            if (++steps > maxPathSteps) {
                complete_ = false;
                return;
            }
            path.push_back(static_cast<uint8_t>(cell));
            mask |= 1ULL << cell;
            if (path.size() == word.size()) {
                if (seen.emplace(mask, ways_[a].size()).second) ways_[a].push_back({mask, path});
            } else {
                uint64_t next = neighbours[cell] & full_ & ~mask;
                while (next && complete_) {
                    const int32_t to = std::countr_zero(next);
                    next &= next - 1;
                    // path.size() is the index of the next letter, because the path is back to
                    // this length after each nested call.
                    if (letterOf[to] == word[path.size()]) self(self, to, mask);
                }
            }
            path.pop_back();
        };
        for (int32_t i = 0; i < n && complete_; ++i)
            if (letterOf[i] == word[0]) extend(extend, i, 0);
    }
}

// The counts are only lower bounds when PathsComplete is false.
std::vector<std::size_t> LevelSolver::PathCounts() const {
    std::vector<std::size_t> counts;
    for (const auto& ways : ways_)
        counts.push_back(ways.size());
    return counts;
}

// Undoes row * size + col: with size 4, index 6 becomes row 1, column 2.
std::vector<GridCell> LevelSolver::ToCells(const std::vector<uint8_t>& cells) const {
    std::vector<GridCell> out;
    for (uint8_t i : cells)
        out.push_back({i / size_, i % size_});
    return out;
}

// Tries to cover the blocks outside used with one way for each answer in remaining. chosen is
// overwritten during backtracking and holds a valid choice only when the top call returns true.
bool LevelSolver::Search(uint64_t used, uint64_t remaining, std::vector<std::size_t>& chosen) {
    if (remaining == 0) return used == full_;
    if (failed_.count({used, remaining})) return false;
    if (nodes_ >= maxNodes_) {
        outOfNodes_ = true;
        return false;
    }
    ++nodes_;
    // Branch on the answer with the fewest ways left; fail early when an answer has none or a free cell
    // can no longer be reached by any answer left.
    std::size_t best = 0;
    std::size_t bestCount = std::numeric_limits<std::size_t>::max();
    uint64_t reachable = 0;
    for (uint64_t left = remaining; left; left &= left - 1) {
        const auto a = static_cast<std::size_t>(std::countr_zero(left));
        std::size_t count = 0;
        for (const Way& way : ways_[a]) {
            if (way.mask & used) continue;
            ++count;
            reachable |= way.mask;
        }
        if (count == 0) {
            failed_.insert({used, remaining});
            return false;
        }
        // Strictly less, so ties go to the lowest answer index.
        if (count < bestCount) {
            bestCount = count;
            best = a;
        }
    }
    if ((reachable | used) != full_) {
        failed_.insert({used, remaining});
        return false;
    }
    const uint64_t rest = remaining & ~(1ULL << best);
    for (std::size_t w = 0; w < ways_[best].size(); ++w) {
        const uint64_t mask = ways_[best][w].mask;
        if (mask & used) continue;
        chosen[best] = w;
        if (Search(used | mask, rest, chosen)) return true;
        // An unfinished search proved nothing about this state.
        if (outOfNodes_) return false;
    }
    failed_.insert({used, remaining});
    return false;
}

LevelSolution LevelSolver::Solve() {
    LevelSolution solution;
    if (!shapeOk_ || ways_.empty()) return solution;
    if (!complete_) {
        solution.status = SolveStatus::Undecided;
        return solution;
    }
    // Every block is used exactly once, so the answers' letters must add up to the blocks.
    std::size_t letters = 0;
    // All ways of one answer have the same number of cells, its letter count, so the first stands
    // for the rest. Answers of 3 and 4 letters need exactly 7 blocks.
    for (const auto& ways : ways_) {
        if (ways.empty()) return solution;
        letters += ways.front().cells.size();
    }
    if (letters != static_cast<std::size_t>(std::popcount(full_))) return solution;

    // Reset so that a second call starts afresh with the full node limit.
    nodes_ = 0;
    outOfNodes_ = false;
    failed_.clear();
    std::vector<std::size_t> chosen(ways_.size(), 0);
    // Shifting a 64-bit value by 64 is undefined, so 64 answers get their own case; 3 answers give
    // (1 << 3) - 1 = 7, bits 0 to 2.
    const uint64_t all = ways_.size() == 64 ? ~0ULL : (1ULL << ways_.size()) - 1;
    const bool found = Search(0, all, chosen);
    solution.nodes = nodes_;
    // Running out of nodes makes every open Search call return false, so found and outOfNodes_ are
    // never both true.
    if (outOfNodes_) solution.status = SolveStatus::Undecided;
    if (!found) return solution;
    solution.status = SolveStatus::Solved;
    for (std::size_t a = 0; a < ways_.size(); ++a)
        solution.paths.push_back(ToCells(ways_[a][chosen[a]].cells));
    return solution;
}

// Tests each listed way against the blocks it leaves. The traced answer itself counts as still
// spellable if it has another way within those blocks.
std::optional<LevelSolver::DeadEnd> LevelSolver::FindDeadEndTrace() const {
    if (!shapeOk_ || !complete_) return std::nullopt;
    for (std::size_t a = 0; a < ways_.size(); ++a) {
        for (const Way& way : ways_[a]) {
            const uint64_t left = full_ & ~way.mask;
            // With no block left there is nothing more to spell, so this is no dead end.
            if (left == 0) continue;
            bool anySpellable = false;
            for (std::size_t b = 0; b < ways_.size() && !anySpellable; ++b)
                for (const Way& other : ways_[b])
                    if ((other.mask & ~left) == 0) {
                        anySpellable = true;
                        break;
                    }
            if (!anySpellable) return DeadEnd{a, ToCells(way.cells)};
        }
    }
    return std::nullopt;
}
