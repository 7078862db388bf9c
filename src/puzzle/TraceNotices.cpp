/*
 * Counts repeated wrong words and stuck grids between traces; Wrong feeds the run that After turns
 * into a toast.
 */
#include "puzzle/TraceNotices.h"

void TraceNotices::Wrong(const std::string& word) {
    // Another word breaks the run and is not remembered.
    if (wrongRepeats_ == 0) {
        wrongWord_ = word;
        wrongRepeats_ = 1;
    } else {
        // Traces A, A, B, B count 1, 2, 0, 1: B is remembered only the second time.
        wrongRepeats_ = word == wrongWord_ ? wrongRepeats_ + 1 : 0;
    }
}

TraceNotices::Due TraceNotices::After(bool solvable, int32_t repeats) {
    Due due;
    // Three stuck traces running bring jump, toast, jump.
    if (stuckSeen_) {
        stuckSeen_ = false;
        due.stuckToast = !solvable;
    } else {
        stuckSeen_ = !solvable;
        due.jump = !solvable;
    }
    if (wrongRepeats_ == repeats) {
        wrongRepeats_ = 0;
        due.repeatToast = true;
    }
    return due;
}

void TraceNotices::Reset() {
    stuckSeen_ = false;
    wrongRepeats_ = 0;
    wrongWord_.clear();
}
