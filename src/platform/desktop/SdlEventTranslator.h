#pragma once
#include <cstdint>

#include "platform/core/Math.h"

struct Input;
union SDL_Event;

// Turns SDL's events into a frame's input: the left mouse button or one finger is the pointer (a
// touch only as a finger: its mouse copy would double it), Escape or the phone's back key is back,
// F is F, and the wheel or a touchpad's two-finger swipe scrolls. Positions are output pixels
// (high-DPI aware) with y up, like the UI.
class SdlEventTranslator {
public:
    // The window's size in points and its output in pixels, which positions are scaled between.
    void SetView(int windowWidth, int windowHeight, Vec2 outputSize);
    // Adds what the event means to `input`; true when it asks the game to quit.
    bool Translate(const SDL_Event& ev, Input& input);

private:
    Vec2 MouseAt(int32_t x, int32_t y) const { return {x * sx_, size_.y - y * sy_}; }
    Vec2 FingerAt(float x, float y) const { return {x * size_.x, size_.y - y * size_.y}; }
    Vec2 size_;
    float sx_ = 1, sy_ = 1;
    bool fingerDown_ = false; // one finger is the pointer (no multi-touch)
    int64_t finger_ = 0;
};
