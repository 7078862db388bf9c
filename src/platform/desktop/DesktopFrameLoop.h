#pragma once
#include "platform/desktop/FocusTracker.h"
#include "platform/desktop/SdlEventTranslator.h"
#include "platform/device/FrameStats.h"

class DesktopWindow;
class Renderer;
class Runtime;

// The desktop's frames: each takes SDL's events into the input, sizes the device to the window's
// output, moves the game on by the time since the last frame (a tenth of a second at most, so a
// stall is not a jump) and presents, until the window is closed or the game quits.
class DesktopFrameLoop {
public:
    // `keepStats`: time each frame's update, render and present.
    DesktopFrameLoop(Runtime& rt, Renderer& renderer, DesktopWindow& window, bool keepStats);
    // Runs frames until the window is closed or the game quits.
    void Run();
    // The frames' times, when kept.
    const FrameStats& stats() const { return stats_; }

private:
    // Takes the waiting events into the frame's input; false once the window was closed.
    bool PollEvents();
    Runtime& rt_;
    Renderer& renderer_;
    DesktopWindow& window_;
    const bool keepStats_;
    SdlEventTranslator events_;
    FocusTracker focus_;
    FrameStats stats_;
};
