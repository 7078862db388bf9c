#pragma once
#include <string>

#include "blocks/TextBlock.h"

// One letter cell of an answer row: empty (the theme's box colour, no letter), revealed by a hint
// (the theme's hint colour, letter shown) and/or covered by a found block.
class AnswerCell : public TextBlock {
public:
    bool isOpened = false;         // revealed by a hint
    bool isOnExampleBlock = false; // a found block covers it
    std::string myWord;            // the cell's one letter

    // Stands for `word`, revealed or empty, in the puzzle font of the content language.
    void InitAnswerCell(const std::string& word, bool isOpened);
    // Reveals the letter; the square fades to the hint colour over 0.2 s.
    void UsedHint();
    // Empty again, before going back to the pool.
    void ReleaseAnswerCell();
};
