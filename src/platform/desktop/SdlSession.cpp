#include "platform/desktop/SdlSession.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Without a display SDL quietly falls back to a driver that draws nowhere; a window nobody can see
// is no game, so say so and stop, unless that driver was asked for.
bool DrawsNowhere() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !(asked && name == asked);
}
} // namespace

SdlSession::SdlSession() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "brimvale: could not start SDL: %s\n", SDL_GetError());
        return;
    }
    started_ = true;
    if (DrawsNowhere()) {
        std::fprintf(stderr,
                     "brimvale: no display found (SDL chose its \"%s\" video driver), so no window "
                     "can be shown.\n"
                     "Run it where a display is reachable (set DISPLAY or WAYLAND_DISPLAY), or on the "
                     "headless host:\n"
                     "  brimvale --headless --run-seconds 3 --screenshot shot.png\n",
                     SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        return;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    ok_ = true;
}

SdlSession::~SdlSession() {
    if (started_) SDL_Quit();
}
