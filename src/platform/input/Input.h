#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

// What the pointer did at one report: moved there, or moved there and went down or up.
enum class PointerAction : uint8_t { Move, Press, Release };

// One pointer report of the frame: a position (screen pixels, y up) and what happened there.
struct PointerSample {
    Vec2 position;
    PointerAction action = PointerAction::Move;
};

// Input of one frame. One pointer only (multi-touch is off); positions are screen pixels with y up
// from the bottom, like the UI. The host fills it before each frame: every pointer report in order
// (the event system walks them) and the polled state (for the code that polls).
struct Input {
    bool pointerDown = false; // went down this frame
    bool pointerUp = false;   // went up this frame
    bool pointerHeld = false; // is down now
    Vec2 pointerPosition{-1, -1};
    bool backKeyDown = false; // Escape / the phone's back key went down this frame
    bool fKeyDown = false;    // F went down this frame
    // Wheel and touchpad scrolling of this frame in wheel notches, the way the desktop scrolls (its
    // natural-scrolling setting already applied): y > 0 scrolls up, toward what is above; x > 0 to
    // the right. A wheel gives whole notches, a touchpad fractions.
    Vec2 scroll{};
    // Some of `scroll` came in fractions of a notch (a touchpad's swipe, not a wheel's clicks).
    bool scrollSmooth = false;
    // This frame's pointer reports in the order the device gave them. A host that leaves it empty
    // and sets only the polled state gets one report made from that state.
    std::vector<PointerSample> pointerSamples;

    // Clears the "this frame" flags and reports; the host calls it before feeding a new frame.
    void BeginFrame() {
        pointerDown = pointerUp = backKeyDown = fKeyDown = false;
        pointerSamples.clear();
        scroll = {};
        scrollSmooth = false;
    }
    // Adds one scroll report, in notches as above.
    void AddScroll(Vec2 notches) {
        scroll = scroll + notches;
        auto whole = [](float v) { return v == std::round(v); };
        if (!whole(notches.x) || !whole(notches.y)) scrollSmooth = true;
    }
    // Appends a report and keeps the polled state in step with it; a press while held or a
    // release while up is only a move.
    void AddPointerSample(Vec2 position, PointerAction action = PointerAction::Move) {
        if ((action == PointerAction::Press && pointerHeld) ||
            (action == PointerAction::Release && !pointerHeld))
            action = PointerAction::Move;
        pointerSamples.push_back({position, action});
        pointerPosition = position;
        if (action == PointerAction::Press) pointerDown = pointerHeld = true;
        if (action == PointerAction::Release) {
            pointerUp = true;
            pointerHeld = false;
        }
    }
};
