#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle/model/AnswerSearch.h"
#include "puzzle/model/LetterText.h"

// The solvability check written out step by step in its first form, kept as the
// reference the fast search must agree with: it keeps trying neighbours after a success and leaves
// the successful block on the path.
struct LiteralAnswerSearch {
    struct Block {
        int col = 0, row = 0;
        std::string letter;
        bool isDone = false;
    };
    std::vector<Block> exampleList;
    std::vector<const Block*> canAnswerCheckList;
    uint64_t steps = 0;
    // The search gives up (and `gaveUp` is set) after this many steps, so a test can leave out the
    // grids on which the literal search takes too long to be a reference.
    uint64_t budget = ~uint64_t{0};
    bool gaveUp = false;

    // A grid written as rows of letters ('0' no block, lower case a found block of that letter).
    static LiteralAnswerSearch FromRows(const std::vector<std::string>& rows) {
        LiteralAnswerSearch g;
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[r].size()); ++c) {
                const char ch = rows[r][c];
                if (ch == '0') continue;
                const bool found = ch >= 'a' && ch <= 'z';
                g.exampleList.push_back({c, r, std::string(1, found ? char(ch - 'a' + 'A') : ch), found});
            }
        return g;
    }

    bool CanFindAnswer(const std::vector<std::string>& answers) {
        for (const std::string& answer : answers) {
            const std::vector<std::string> letters = LetterText::SplitLetters(answer);
            if (letters.empty()) continue;
            for (const Block& block : exampleList) {
                if (block.isDone || block.letter != letters[0]) continue;
                canAnswerCheckList = {&block};
                if (FindAnswer(block, letters, 0)) return true;
            }
        }
        return false;
    }

    bool FindAnswer(const Block& block, const std::vector<std::string>& answer, std::size_t i) {
        if (++steps > budget) gaveUp = true;
        if (gaveUp) return false;
        ++i;
        if (i == answer.size()) return true;
        if (block.isDone) return false;
        bool result = false;
        for (const Block& other : exampleList) {
            if (&other == &block || other.isDone || std::abs(other.col - block.col) > 1 ||
                std::abs(other.row - block.row) > 1 || OnPath(other) || other.letter != answer[i])
                continue;
            canAnswerCheckList.push_back(&other);
            if (FindAnswer(other, answer, i))
                result = true;
            else
                canAnswerCheckList.pop_back();
        }
        return result;
    }

    bool OnPath(const Block& b) const {
        for (const Block* p : canAnswerCheckList)
            if (p == &b) return true;
        return false;
    }

    // The same blocks in the fast search's terms.
    std::vector<AnswerSearch::Block> Fast() const {
        std::vector<AnswerSearch::Block> out;
        for (const Block& b : exampleList)
            out.push_back({{b.row, b.col}, b.letter, b.isDone});
        return out;
    }
};
