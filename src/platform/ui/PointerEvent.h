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
};
