#pragma once
#include "platform/core/Math.h"

// Polled input of one frame. One pointer only (multi-touch is off); positions are screen pixels
// with y up from the bottom, like the UI. The host fills it before each frame.
struct Input {
    bool pointerDown = false; // went down this frame
    bool pointerUp = false;   // went up this frame
    bool pointerHeld = false; // is down now
    Vec2 pointerPosition{-1, -1};
    bool backKeyDown = false; // Escape / the phone's back key went down this frame
    bool fKeyDown = false;    // F went down this frame

    // Clears the "this frame" flags; the host calls it before feeding a new frame.
    void BeginFrame() { pointerDown = pointerUp = backKeyDown = fKeyDown = false; }
    bool GetMouseButtonDown() const { return pointerDown; }
    bool GetMouseButtonUp() const { return pointerUp; }
    bool GetMouseButton() const { return pointerHeld; }
};
