#pragma once

class AnswerList;
class PlayerPrefsManager;

// The hints of a level on its answer list. A hint reveals the first cell, position by position
// in answer order, that is neither revealed nor covered by a found block: the first letters of
// every answer left, longest first, then the second letters, and so on. The challenging level
// keeps its revealed letters in the player's record, so they come back when it starts again.
class AnswerHints {
public:
    AnswerHints(const AnswerList& list, PlayerPrefsManager& store) : list_(list), store_(store) {}

    // Reveals one letter, recorded for the level's next start when `kept`; false when nothing is
    // left to reveal.
    bool RevealOne(bool kept);
    // Reveals again the letters the record keeps, as far as its counters and the rows both reach.
    void RevealKept();

private:
    const AnswerList& list_;
    PlayerPrefsManager& store_;
};
