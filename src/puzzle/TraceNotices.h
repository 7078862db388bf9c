#pragma once
#include <cstdint>
#include <string>

// The rule notices a finished trace may bring. A grid whose blocks can spell no answer makes the
// reset button jump; the next trace that leaves it so brings the second rule's toast. The same
// wrong word traced often enough in a row brings the first rule's toast.
class TraceNotices {
public:
    // What a finished trace brings.
    struct Due {
        bool jump = false;        // the reset button jumps
        bool stuckToast = false;  // "gameRule2"
        bool repeatToast = false; // "gameRule1"
    };

    // A right word: the run of wrong ones ends.
    void Right() { wrongRepeats_ = 0; }
    // A wrong word: one more of its run, or a new run after another word.
    void Wrong(const std::string& word);
    // The notices after a trace that did not clear the level, on a grid `solvable` or not; the run
    // of wrong words brings its toast at `repeats` and starts over.
    Due After(bool solvable, int32_t repeats);
    // A level (or its restart) starts with no notice pending.
    void Reset();

    // How many times in a row the last wrong word was traced.
    int32_t wrongRepeats() const { return wrongRepeats_; }

private:
    bool stuckSeen_ = false; // the stuck grid was noticed once since the last toast
    int32_t wrongRepeats_ = 0;
    std::string wrongWord_;
};
