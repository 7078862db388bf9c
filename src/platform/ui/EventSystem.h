#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

class Runtime;
class Object;

// Sends pointer events from the polled input (frame step 2).
//
// | event            | sent to                                                   | when |
// |------------------|-----------------------------------------------------------|---------------------------|
// | down             | topmost raycast target under the pointer (bubbling up)    | the pointer goes down | |
// enter / exit     | whatever target the pointer moves onto / off, pressed or not | every move             |
// | up               | the object that took the down                             | the pointer goes up | |
// click            | the object that took the down, if still under the pointer | on up, unless it dragged  |
// | begin/drag/end   | the nearest scroll area above the pressed target          | after a move of 10 units |
//
// A press does not capture the pointer. Hit areas are rectangles as laid out now, scaled by the
// object's own and its parents' scales, and clipped by masks above them.
class EventSystem {
public:
    explicit EventSystem(Runtime& rt) : runtime_(rt) {}
    void Process();
    // The topmost raycast target's object at a screen pixel (y up), or nullptr.
    Object* Raycast(Vec2 pixel) const;
    // Drag threshold in canvas units.
    float dragThreshold = 10;

private:
    Object* Send(Object* target, bool (Component::*handler)(PointerEvent&), PointerEvent& e);
    Runtime& runtime_;
    Ref<Object> hovered_;
    Ref<Object> pressed_; // the object that took the down
    Ref<Object> dragTarget_;
    Vec2 lastPosition_{-1, -1};
    Vec2 pressPosition_{};
    bool eligibleForClick_ = false;
    bool dragging_ = false;
};
