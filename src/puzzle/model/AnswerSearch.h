#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/model/GridCell.h"

// Whether the blocks left on a grid can still spell an answer: some answer read along a path of
// distinct blocks that are not found, each one of the eight neighbours of the one before. The grid
// asks after every release, so the search stops at the first answer it can spell, tries the short
// answers first, and cuts off every path that can no longer reach the letters the rest of its word
// needs; grids of one repeated letter stay cheap. Before searching it narrows the cells each letter
// of a word can take (neighbours of the letters either side, within one region of touching blocks,
// enough of each letter), which settles a player's stuck grid long before the budget. Its work is
// bounded: past a budget it answers "spellable". Keeps its scratch buffers between calls.
class AnswerSearch {
public:
    // One block of the grid.
    struct Block {
        GridCell cell;
        std::string_view letter;
        bool found = false;
    };

    // True when some answer can be spelled on the blocks that are not found. Blocks sit on distinct
    // cells; letters compare one character against one block.
    bool CanSpellAny(int32_t size, std::span<const Block> blocks, std::span<const std::string> answers);

    // Search steps of the last call (paths extended), for benchmarks.
    uint64_t steps() const { return steps_; }
    // True when the last call ran out of steps and answered "spellable" without knowing.
    bool gaveUp() const { return steps_ > kStepBudget; }

    // The work one call may do: about a millisecond on the hardest grids (a step costs up to
    // 200 ns there); the shipped levels never come near it.
    static constexpr uint64_t kStepBudget = 1200;

private:
    struct Key {
        uint64_t visited = 0;
        uint32_t head = 0;
        uint32_t round = 0; // live only in the round of the word being tried
    };

    // The word read one way: its letters, and for each position i what is still needed after it
    // (letters with their counts) and the length of the run of one letter that starts right after.
    struct Direction {
        std::vector<int32_t> word;
        std::vector<std::vector<std::pair<int32_t, int32_t>>> needAfter;
        std::vector<int32_t> runAfter;
    };

    bool Spells(const std::vector<int32_t>& word);
    // False when the word cannot lie in `region`; otherwise leaves in regionPlaces_ the cells each of
    // its positions can still take there. Needs counts_ of the word.
    bool Narrow(const std::vector<int32_t>& word, uint64_t region);
    static void Prepare(Direction& d);
    bool SpellFrom(uint32_t head, uint64_t visited, std::size_t i);
    bool Prunes(uint32_t head, uint64_t open, std::size_t i) const;
    uint64_t Reach(uint32_t head, uint64_t open) const;
    void NewRound();
    bool Failed(uint32_t head, uint64_t visited) const;
    void RememberFailed(uint32_t head, uint64_t visited);
    bool PlainSearch(std::span<const Block> blocks, std::span<const std::string> answers);

    int32_t size_ = 0;
    std::vector<uint64_t> neighbours_;      // by cell index, row * size + column
    std::vector<uint64_t> letterCells_;     // by letter id: the cells holding it, not found
    std::vector<std::string_view> letters_; // letter id -> text
    uint64_t free_ = 0;                     // cells with a block not found
    std::vector<std::vector<int32_t>> words_;
    std::vector<std::pair<int32_t, int32_t>> counts_; // letters of the word being tried, with counts
    Direction direction_;                             // the word being tried, read from the end it starts at
    std::vector<uint64_t> places_;                    // by position of direction_.word: cells it can take
    std::vector<uint64_t> regionPlaces_;              // the same within one region, while narrowing
    std::vector<Key> failed_;                         // open-addressing set of the word's dead ends
    std::size_t failedCount_ = 0;
    uint32_t round_ = 0;
    uint64_t steps_ = 0;
};
