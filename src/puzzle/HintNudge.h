#pragma once

// When the hint button is nudged during a level: once the level has been played a first while,
// then after every further while.
class HintNudge {
public:
    // Counts `dt` seconds of play; true when a nudge is due (`first` seconds before the first one,
    // `every` seconds between the next ones), and the count starts again.
    bool Tick(float dt, float first, float every);
    // The count starts again; a nudge given stays given (the level's restart).
    void Restart() { elapsed_ = 0; }
    // A new level: no nudge given yet.
    void Reset() {
        elapsed_ = 0;
        beforeFirst_ = true;
    }

    // Seconds since the level started or the last nudge.
    float elapsed() const { return elapsed_; }
    // True until the level's first nudge.
    bool beforeFirst() const { return beforeFirst_; }

private:
    float elapsed_ = 0;
    bool beforeFirst_ = true;
};
