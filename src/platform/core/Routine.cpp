/*
 * Both waits take a clock reading when the routine suspends and leave a predicate in its promise,
 * which the runtime polls each frame.
 */
#include "platform/core/Routine.h"

#include "platform/core/Runtime.h"

void NextFrame::await_suspend(Routine::Handle h) const {
    int64_t frame = Runtime::Current().time.frameCount;
    h.promise().ready = [frame] { return Runtime::Current().time.frameCount > frame; };
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    double due = Runtime::Current().time.time + seconds;
    h.promise().ready = [due] { return Runtime::Current().time.time >= due - 1e-6; };
}
