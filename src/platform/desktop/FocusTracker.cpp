/*
 * Folds SDL's window and app lifecycle events into one focus flag and passes each flip on to the
 * runtime.
 */
#include "platform/desktop/FocusTracker.h"

#include <SDL.h>

#include "platform/core/Runtime.h"

void FocusTracker::Update(Runtime& rt, const SDL_Event& ev) {
    if (ev.type == SDL_WINDOWEVENT) {
        switch (ev.window.event) {
        // Shown and hidden are left out: some drivers send them while the window keeps its focus.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            Set(rt, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            Set(rt, true);
            break;
        default:
            break;
        }
    } else if (ev.type == SDL_APP_WILLENTERBACKGROUND) {
        Set(rt, false);
    } else if (ev.type == SDL_APP_DIDENTERFOREGROUND) {
        Set(rt, true);
    }
}

void FocusTracker::Set(Runtime& rt, bool hasFocus) {
    // Minimising can bring both a minimised and a focus-lost event; the second finds the flag
    // already false and ends here. The flag is stored before the call below, so hasFocus() already
    // agrees inside it.
    if (hasFocus == hasFocus_) return;
    hasFocus_ = hasFocus;
    rt.ApplicationFocus(hasFocus);
}
