#pragma once
#include "platform/core/Math.h"

class Object;

// One pointer event. Positions are screen pixels with y up; `delta` is the move since the previous
// pointer report.
struct PointerEvent {
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Object* pointerPress = nullptr; // the object that took the down
    Object* target = nullptr;       // the object hit under the pointer
    bool dragging = false;
    // A scroll event's notches, as Input::scroll has them (y > 0 up), and whether they came smooth
    // (a touchpad's fractions rather than a wheel's clicks).
    Vec2 scrollDelta;
    bool scrollSmooth = false;
};
