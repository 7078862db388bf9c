/*
 * Adds up play time and reports when a nudge falls due.
 */
#include "puzzle/HintNudge.h"

bool HintNudge::Tick(float dt, float first, float every) {
    elapsed_ += dt;
    if (elapsed_ < (beforeFirst_ ? first : every)) return false;
    elapsed_ = 0;
    beforeFirst_ = false;
    return true;
}
