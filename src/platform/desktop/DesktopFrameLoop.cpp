#include "platform/desktop/DesktopFrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/Renderer.h"

DesktopFrameLoop::DesktopFrameLoop(Runtime& rt, Renderer& renderer, DesktopWindow& window, bool keepStats)
    : rt_(rt), renderer_(renderer), window_(window), keepStats_(keepStats) {}

bool DesktopFrameLoop::PollEvents() {
    int ww, wh;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    events_.SetView(ww, wh, renderer_.OutputSize());
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        focus_.Update(rt_, ev);
        if (events_.Translate(ev, rt_.input)) open = false;
    }
    return open;
}

void DesktopFrameLoop::Run() {
    bool running = true;
    int framesRun = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    while (running) {
        rt_.input.BeginFrame();
        if (!PollEvents()) running = false;
        const Vec2 size = renderer_.OutputSize();
        rt_.device.screenWidth = int(size.x);
        rt_.device.screenHeight = int(size.y);
        rt_.device.safeArea = {0, 0, size.x, size.y};
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        Uint64 frameStart = SDL_GetPerformanceCounter();
        rt_.Frame(std::min(dt, 0.1f));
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
