#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace {
// The display's area free of panels and docks, less room for the window's title bar.
WindowSize UsableArea() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {540, 960};
    constexpr int kTitleBar = 40;
    return {r.w, std::max(r.h - kTitleBar, 0)};
}
} // namespace

DesktopWindow::DesktopWindow(const HostOptions& options, FileSystem& files, const std::string& dataDir)
    : store_(files, dataDir) {
    WindowSize opened{options.screenWidth, options.screenHeight};
    if (!options.screenGiven) opened = FirstWindowSize(UsableArea(), ReadWindowSize(store_));
    // High-density displays: the window is sized in points and drawn at its full pixel count.
    window_ = SDL_CreateWindow("Brimvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opened.w, opened.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) std::fprintf(stderr, "brimvale: could not open a window: %s\n", SDL_GetError());
    // Until the window manager settles it, the size it opened at; only a change from that is the player's.
    settled_ = opened;
}

DesktopWindow::~DesktopWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

void DesktopWindow::Settled() { SDL_GetWindowSize(window_, &settled_.w, &settled_.h); }

void DesktopWindow::RememberSize() {
    if (SDL_GetWindowFlags(window_) &
        (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
        return;
    WindowSize now;
    SDL_GetWindowSize(window_, &now.w, &now.h);
    // One that cannot be kept costs only the next run's first size, and the store has logged why.
    if (now != settled_) (void)WriteWindowSize(store_, now);
}
