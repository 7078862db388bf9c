/*
 * Drives the game frame by frame: waits for the pacer, takes SDL's events, sizes the device, runs
 * the Runtime's frame and presents it if something was drawn. WaitForFrame and PollEvents both
 * pass their events through Take, so focus, redraws and input see the same stream. A close or a
 * quit request only clears a flag, and the pass under way still runs to its end.
 */
#include "platform/desktop/DesktopFrameLoop.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/Renderer.h"

DesktopFrameLoop::DesktopFrameLoop(Runtime& rt, Renderer& renderer, DesktopWindow& window, bool keepStats)
    : rt_(rt), renderer_(renderer), window_(window), keepStats_(keepStats) {}

namespace {
double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// The window's display's refresh rate; 0 when SDL does not know it.
int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool IsMotion(const SDL_Event& ev) { return ev.type == SDL_MOUSEMOTION || ev.type == SDL_FINGERMOTION; }

// The window's pixels were lost or it has a new size: the next frame is shown whole.
bool NeedsWholeFrame(const SDL_Event& ev) {
    // The window part of the SDL_Event union has meaning only for this type, so the type is
    // checked before it is read.
    if (ev.type != SDL_WINDOWEVENT) return false;
    switch (ev.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return true;
    default:
        return false;
    }
}
} // namespace

bool DesktopFrameLoop::Take(const SDL_Event& ev) {
    focus_.Update(rt_, ev);
    if (NeedsWholeFrame(ev)) renderer_.Invalidate();
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
        pacer_.SetDisplay(RefreshRate(window_.get()), renderer_.WaitsForDisplay());
    // Translate answers true for a close, the reverse of what Take returns.
    return !events_.Translate(ev, rt_.input);
}

void DesktopFrameLoop::FollowWindowSize() {
    int ww, wh;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    // With 540 points and 1080 output pixels across, a pointer at x 100 is at pixel 200.
    events_.SetView(ww, wh, renderer_.OutputSize());
}

bool DesktopFrameLoop::PollEvents() {
    FollowWindowSize();
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        if (!Take(ev)) open = false;
    return open;
}

bool DesktopFrameLoop::WaitForFrame() {
    FollowWindowSize();
    for (;;) {
        const double wait = pacer_.WaitBefore(Seconds());
        if (wait <= 0) return true;
        // A wait of 0.0004 s becomes 1 ms, where truncation would give 0 and return at once.
        SDL_Event ev;
        // Rounded up: a wait cut short by a millisecond would spin through the rest.
        if (!SDL_WaitEventTimeout(&ev, int(std::ceil(wait * 1000)))) continue;
        if (!Take(ev)) return false;
        // Motion is taken in but does not end the wait, so a moving pointer cannot drive the frame
        // rate up; other events start the frame early.
        if (!IsMotion(ev)) return true;
    }
}

void DesktopFrameLoop::Run() {
    bool running = true;
    int framesRun = 0;
    pacer_.SetDisplay(RefreshRate(window_.get()), renderer_.WaitsForDisplay());
    pacer_.Start(Seconds());
    while (running) {
        // Begun before the wait, because events taken while sleeping already belong to this frame.
        rt_.input.BeginFrame();
        if (!WaitForFrame()) running = false;
        if (!PollEvents()) running = false;
        const Vec2 size = renderer_.OutputSize();
        rt_.device.screenWidth = int(size.x);
        rt_.device.screenHeight = int(size.y);
        rt_.device.safeArea = {0, 0, size.x, size.y};
        pacer_.SetForeground(focus_.hasFocus());
        const float dt = float(pacer_.Begin(Seconds()));
        // Frame statistics time the whole drawing of every frame.
        if (keepStats_) renderer_.Invalidate();
        // Read after the sleep and the event handling, so the statistics hold only the frame's
        // work and Present.
        Uint64 frameStart = SDL_GetPerformanceCounter();
        rt_.Frame(dt);
        // The size after ten frames becomes the baseline against which RememberSize looks for a
        // change.
        if (++framesRun == 10) window_.Settled();
        // Counted: the frame is not seen before (a renderer synced to the display waits there too).
        if (rt_.frameDrawn()) renderer_.Present();
        if (keepStats_)
            stats_.Add(1000.0 * double(SDL_GetPerformanceCounter() - frameStart) /
                           double(SDL_GetPerformanceFrequency()),
                       rt_.screens.currentScreen());
        if (rt_.quitRequested) running = false;
    }
}
