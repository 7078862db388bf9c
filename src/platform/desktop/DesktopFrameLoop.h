#pragma once
#include "platform/desktop/FocusTracker.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/SdlEventTranslator.h"
#include "platform/device/FrameStats.h"

class DesktopWindow;
class Renderer;
class Runtime;

// The desktop's frames: each takes SDL's events into the input, sizes the device to the window's
// output, moves the game on by the time since the last frame (a tenth of a second at most beyond
// the pace's own wait, so a stall is not a jump) and presents, until the window is closed or the
// game quits. Frames come at the display's refresh rate, a few a second in the background
// (FramePacer), sleeping in between.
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
    // Sleeps until the next frame is due, or until the player does something other than move the
    // pointer; the events meanwhile go into the frame's input. False once the window was closed.
    bool WaitForFrame();
    // Maps window points to output pixels at the window's size now.
    void FollowWindowSize();
    // Takes one event into the frame's input; false when it closes the window.
    bool Take(const SDL_Event& ev);
    Runtime& rt_;
    Renderer& renderer_;
    DesktopWindow& window_;
    const bool keepStats_;
    SdlEventTranslator events_;
    FocusTracker focus_;
    FramePacer pacer_;
    FrameStats stats_;
};
