#include "puzzle/model/AnswerSearch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>

#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/LetterText.h"

namespace {
constexpr uint64_t Bit(uint32_t i) { return uint64_t{1} << i; }
uint32_t Lowest(uint64_t m) { return static_cast<uint32_t>(std::countr_zero(m)); }

// The dead-end set stops growing here; the search stays exact, it only remembers less.
constexpr std::size_t kMaxFailed = std::size_t{1} << 16;

std::size_t Slot(uint64_t visited, uint32_t head, std::size_t mask) {
    uint64_t h = (visited ^ (uint64_t{head} << 58)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h >> 32) & mask;
}
} // namespace

bool AnswerSearch::CanSpellAny(int32_t size, std::span<const Block> blocks,
                               std::span<const std::string> answers) {
    steps_ = 0;
    // Cell sets are 64-bit masks; a grid past 8 x 8 takes the plain search.
    if (size < 1 || size > 8) return PlainSearch(blocks, answers);
    if (size != size_) {
        neighbours_ = GridGeometry::NeighbourMasks(size);
        size_ = size;
    }
    letters_.clear();
    letterCells_.clear();
    free_ = 0;
    for (const Block& b : blocks) {
        if (!GridGeometry::Inside(b.cell, size)) return PlainSearch(blocks, answers);
        if (b.found) continue;
        const auto cell = static_cast<uint32_t>(b.cell.row * size + b.cell.col);
        if (free_ & Bit(cell)) return PlainSearch(blocks, answers);
        auto it = std::find(letters_.begin(), letters_.end(), b.letter);
        if (it == letters_.end()) {
            letters_.push_back(b.letter);
            letterCells_.push_back(0);
            it = letters_.end() - 1;
        }
        letterCells_[static_cast<std::size_t>(it - letters_.begin())] |= Bit(cell);
        free_ |= Bit(cell);
    }

    // The answers as letter ids; one with a letter no block holds cannot be spelled.
    std::size_t count = 0;
    for (const std::string& answer : answers) {
        if (words_.size() <= count) words_.emplace_back();
        std::vector<int32_t>& word = words_[count];
        word.clear();
        bool onGrid = true;
        for (const std::string& letter : LetterText::SplitLetters(answer)) {
            auto it = std::find(letters_.begin(), letters_.end(), letter);
            if (it == letters_.end()) {
                onGrid = false;
                break;
            }
            word.push_back(static_cast<int32_t>(it - letters_.begin()));
        }
        if (onGrid && !word.empty()) ++count;
    }
    // Any answer will do, and a short one is settled fastest.
    std::stable_sort(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    for (std::size_t k = 0; k < count; ++k)
        if (Spells(words_[k])) return true;
    return false;
}

bool AnswerSearch::Spells(const std::vector<int32_t>& word) {
    const std::size_t n = word.size();
    // The whole word against the whole grid first: enough blocks of every letter, and for every run
    // of one letter a group of touching blocks of that letter at least as long.
    std::vector<std::pair<int32_t, int32_t>>& need = counts_;
    need.clear();
    for (int32_t id : word) {
        auto at = std::find_if(need.begin(), need.end(), [&](auto& e) { return e.first == id; });
        if (at == need.end())
            need.emplace_back(id, 1);
        else
            ++at->second;
    }
    for (auto [id, count] : need)
        if (std::popcount(letterCells_[static_cast<std::size_t>(id)]) < count) return false;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && word[j] == word[i])
            ++j;
        const uint64_t cells = letterCells_[static_cast<std::size_t>(word[i])];
        int largest = 0;
        for (uint64_t left = cells; left && largest < int(j - i);) {
            const uint32_t seed = Lowest(left);
            const uint64_t group = Reach(seed, cells) | Bit(seed);
            largest = std::max(largest, std::popcount(group));
            left &= ~group;
        }
        if (largest < int(j - i)) return false;
        i = j;
    }
    if (n == 1) return true;

    // Cheap exact refusals before the search, so that stuck grids are settled inside the budget:
    // the path lies in one region of touching usable blocks, and each of its letters in the places
    // that region leaves it.
    uint64_t usable = 0;
    for (auto [id, count] : need)
        usable |= letterCells_[static_cast<std::size_t>(id)];
    std::vector<uint64_t>& places = places_;
    places.assign(n, 0);
    for (uint64_t left = usable; left;) {
        const uint32_t seed = Lowest(left);
        const uint64_t region = Reach(seed, usable) | Bit(seed);
        left &= ~region;
        if (!Narrow(word, region)) continue;
        for (std::size_t i = 0; i < n; ++i)
            places[i] |= regionPlaces_[i];
    }
    if (!places[0]) return false;

    // A path read backwards spells the word backwards: start from the end with fewer blocks.
    const bool backFirst = std::popcount(places.back()) < std::popcount(places.front());
    Direction& d = direction_;
    if (backFirst) {
        d.word.assign(word.rbegin(), word.rend());
        std::reverse(places.begin(), places.end());
    } else {
        d.word = word;
    }
    Prepare(d);
    NewRound();
    for (uint64_t starts = places[0]; starts; starts &= starts - 1)
        if (SpellFrom(Lowest(starts), Bit(Lowest(starts)), 0)) return true;
    return false;
}

bool AnswerSearch::Narrow(const std::vector<int32_t>& word, uint64_t region) {
    const std::size_t n = word.size();
    std::vector<uint64_t>& at = regionPlaces_;
    at.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        at[i] = letterCells_[static_cast<std::size_t>(word[i])] & region;
    const auto spread = [&](uint64_t cells) {
        uint64_t out = 0;
        for (; cells; cells &= cells - 1)
            out |= neighbours_[Lowest(cells)];
        return out;
    };
    // Each place neighbours a place of the letters either side; a place left with one cell is the
    // path's there, so no other letter can use it. Every pass removes a cell or ends the loop.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 1; i < n; ++i)
            at[i] &= spread(at[i - 1]);
        for (std::size_t i = n - 1; i-- > 0;)
            at[i] &= spread(at[i + 1]);
        for (std::size_t i = 0; i < n; ++i) {
            if (!at[i]) return false;
            if (std::popcount(at[i]) != 1) continue;
            for (std::size_t j = 0; j < n; ++j)
                if (j != i && (at[j] & at[i])) {
                    at[j] &= ~at[i];
                    changed = true;
                }
        }
    }
    // Enough distinct places for every letter's count.
    for (auto [id, count] : counts_) {
        uint64_t cells = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (word[i] == id) cells |= at[i];
        if (std::popcount(cells) < count) return false;
    }
    return true;
}

void AnswerSearch::Prepare(Direction& d) {
    const std::vector<int32_t>& word = d.word;
    const std::size_t n = word.size();
    d.needAfter.resize(n);
    d.runAfter.assign(n, 0);
    d.needAfter[n - 1].clear();
    for (std::size_t i = n - 1; i-- > 0;) {
        d.needAfter[i] = d.needAfter[i + 1];
        auto& need = d.needAfter[i];
        auto at = std::find_if(need.begin(), need.end(), [&](auto& e) { return e.first == word[i + 1]; });
        if (at == need.end())
            need.emplace_back(word[i + 1], 1);
        else
            ++at->second;
        d.runAfter[i] = i + 2 < n && word[i + 2] == word[i + 1] ? d.runAfter[i + 1] + 1 : 1;
    }
}

bool AnswerSearch::SpellFrom(uint32_t head, uint64_t visited, std::size_t i) {
    const std::vector<int32_t>& word = direction_.word;
    if (i + 1 == word.size()) return true;
    // Past the budget the answer is "spellable": at worst the reset hint comes a release late, but
    // a release never stalls the frame (long words over two letters can take tens of milliseconds).
    if (++steps_ > kStepBudget) return true;
    const uint64_t open = free_ & ~visited;
    const uint64_t next = neighbours_[head] & open & places_[i + 1];
    if (!next) return false;
    // One letter to go: the neighbour found above ends the word.
    if (i + 2 == word.size()) return true;
    if (Failed(head, visited) || Prunes(head, open, i)) return false;
    // Fewest ways on first: a path that must squeeze past a corner is found or refused early.
    const uint64_t after = places_[i + 2];
    std::pair<int, uint32_t> order[8];
    int count = 0;
    for (uint64_t m = next; m; m &= m - 1) {
        const uint32_t cell = Lowest(m);
        const int ways = std::popcount(neighbours_[cell] & open & ~Bit(cell) & after);
        if (ways == 0) continue;
        int at = count++;
        for (; at > 0 && order[at - 1].first > ways; --at)
            order[at] = order[at - 1];
        order[at] = {ways, cell};
    }
    for (int k = 0; k < count; ++k)
        if (SpellFrom(order[k].second, visited | Bit(order[k].second), i + 1)) return true;
    RememberFailed(head, visited);
    return false;
}

bool AnswerSearch::Prunes(uint32_t head, uint64_t open, std::size_t i) const {
    const std::vector<int32_t>& word = direction_.word;
    // The run of one letter coming next needs that many touching blocks of it.
    const uint64_t runCells = open & letterCells_[static_cast<std::size_t>(word[i + 1])];
    if (std::popcount(Reach(head, runCells)) < direction_.runAfter[i]) return true;
    // The rest of the word lies among the blocks the head can still reach. A block with a single way
    // in is passed by or ends the path; only `have - count` blocks of its letter can be passed by,
    // and one block in all can end it.
    const uint64_t reach = Reach(head, open);
    const uint64_t around = reach | Bit(head);
    int ends = 0;
    int still = 0;
    for (auto [id, count] : direction_.needAfter[i]) {
        const uint64_t cells = reach & letterCells_[static_cast<std::size_t>(id)];
        const int have = std::popcount(cells);
        still += count;
        if (have < count) return true;
        int cornered = -(have - count);
        for (uint64_t c = cells; c && cornered <= 1; c &= c - 1)
            if (std::popcount(neighbours_[Lowest(c)] & around) <= 1) ++cornered;
        if (cornered > 0 && (id != word.back() || cornered > 1 || ++ends > 1)) return true;
    }
    // Every reachable block but at most one is needed. The path passes a block that splits the rest
    // into groups once: it can finish the head's group and one other, so every further group is
    // passed by, which the one spare block may allow.
    const int spare = std::popcount(reach) - still;
    if (spare <= 1 && still > 2)
        for (uint64_t c = reach; c; c &= c - 1) {
            const uint64_t rest = around & ~Bit(Lowest(c));
            uint64_t seen = Reach(head, rest) | Bit(head);
            int others = 0, largest = 0;
            for (uint64_t left = rest & ~seen; left; left = rest & ~seen) {
                const uint64_t group = Reach(Lowest(left), rest) | Bit(Lowest(left));
                seen |= group;
                const int size = std::popcount(group);
                others += size;
                largest = std::max(largest, size);
            }
            if (others - largest > spare) return true;
        }
    return false;
}

uint64_t AnswerSearch::Reach(uint32_t head, uint64_t open) const {
    uint64_t reach = 0;
    uint64_t frontier = neighbours_[head] & open;
    while (frontier) {
        reach |= frontier;
        uint64_t grown = 0;
        for (uint64_t f = frontier; f; f &= f - 1)
            grown |= neighbours_[Lowest(f)];
        frontier = grown & open & ~reach;
    }
    return reach;
}

void AnswerSearch::NewRound() {
    failedCount_ = 0;
    // Entries of earlier rounds read as empty; only a wrap of the counter needs a real wipe.
    if (++round_ == 0) {
        std::fill(failed_.begin(), failed_.end(), Key{});
        round_ = 1;
    }
}

bool AnswerSearch::Failed(uint32_t head, uint64_t visited) const {
    if (failed_.empty()) return false;

    const std::size_t mask = failed_.size() - 1;
    for (std::size_t s = Slot(visited, head, mask);; s = (s + 1) & mask) {
        const Key& k = failed_[s];
        if (k.round != round_) return false;
        if (k.visited == visited && k.head == head) return true;
    }
}

void AnswerSearch::RememberFailed(uint32_t head, uint64_t visited) {
    if (failedCount_ * 2 >= failed_.size()) {
        if (failed_.size() >= kMaxFailed) return;
        std::vector<Key> old(std::max<std::size_t>(1024, failed_.size() * 2));
        old.swap(failed_);
        failedCount_ = 0;
        for (const Key& k : old)
            if (k.round == round_) RememberFailed(k.head, k.visited);
    }
    const std::size_t mask = failed_.size() - 1;
    std::size_t s = Slot(visited, head, mask);
    while (failed_[s].round == round_)
        s = (s + 1) & mask;
    failed_[s] = {visited, head, round_};
    ++failedCount_;
}

bool AnswerSearch::PlainSearch(std::span<const Block> blocks, std::span<const std::string> answers) {
    std::vector<char> onPath(blocks.size(), 0);
    std::vector<std::string> word;
    std::function<bool(std::size_t, std::size_t)> from = [&](std::size_t at, std::size_t i) {
        if (++i == word.size()) return true;
        if (++steps_ > kStepBudget) return true;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const Block& b = blocks[k];
            if (k == at || b.found || onPath[k] || b.letter != word[i] ||
                std::abs(b.cell.row - blocks[at].cell.row) > 1 ||
                std::abs(b.cell.col - blocks[at].cell.col) > 1)
                continue;
            onPath[k] = 1;
            if (from(k, i)) return true;
            onPath[k] = 0;
        }
        return false;
    };
    for (const std::string& answer : answers) {
        word = LetterText::SplitLetters(answer);
        if (word.empty()) continue;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            if (blocks[k].found || blocks[k].letter != word[0]) continue;
            std::fill(onPath.begin(), onPath.end(), 0);
            onPath[k] = 1;
            if (from(k, 0)) return true;
        }
    }
    return false;
}
