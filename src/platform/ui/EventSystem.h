#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiLayout.h"

class Runtime;
class Object;
struct Input;

// Sends pointer events from the frame's pointer reports, in order (frame step 2).
//
// clang-format off
// | event          | sent to                                                    | when                     |
// |----------------|------------------------------------------------------------|--------------------------|
// | down           | the topmost raycast target under the pointer (bubbling up) | the pointer goes down    |
// | enter / exit   | the target the pointer moves onto / off, pressed or not    | along every move         |
// | up             | the object that took the down                              | the pointer goes up      |
// | click          | the object that took the down, if still under the pointer  | on up, unless it dragged |
// | begin/drag/end | the nearest scroll area above the pressed target           | after a move of 10 units |
// | scroll         | the topmost raycast target under the pointer (bubbling up) | the wheel or touchpad    |
// clang-format on
//
// A press does not capture the pointer. Enter and exit are found along the straight line between
// two reports, in the order the line meets the targets, so a fast swipe enters every block it
// crosses and leaves each before entering the next. Hit areas are rectangles as laid out now,
// scaled by the object's own and its parents' scales, and clipped by masks above them.
class EventSystem {
public:
    explicit EventSystem(Runtime& rt) : runtime_(rt) {}
    // Walks this frame's pointer reports and sends the events they make.
    void Process();
    // The topmost raycast target's object at a screen pixel (y up), or nullptr; lays out afresh.
    Object* Raycast(Vec2 pixel) const;
    // Drag threshold in canvas units.
    float dragThreshold = 10;

private:
    // Sends the events of the frame's pointer reports.
    void WalkPointer(const Input& in);
    void MoveTo(Vec2 pos);
    void Press(Vec2 pos);
    void Release(Vec2 pos);
    // Sends the frame's wheel and touchpad scrolling to what is under the pointer.
    void Scroll(Vec2 pos, Vec2 notches, bool smooth);
    // Sends enter / exit for the move from `a` to `b` (draw space), in the order the line meets targets.
    void HoverAlong(Vec2 a, Vec2 b);
    // Makes `hit` the hovered object, sending exit to the old one and enter to the new one.
    void Hover(Object* hit, Vec2 drawPoint);
    // The layout for hit tests: reused until a handler has run.
    const std::vector<UiLayout::Item>& Items();
    Object* HitAt(Vec2 drawPoint);
    PointerEvent Event(Vec2 position) const;
    Object* Send(Object* target, bool (Component::*handler)(PointerEvent&), PointerEvent& e);

    Runtime& runtime_;
    Ref<Object> hovered_;
    Ref<Object> pressed_; // the object that took the down
    Ref<Object> dragTarget_;
    Vec2 screen_{};
    Vec2 lastPosition_{-1, -1};
    Vec2 delta_{};
    Vec2 pressPosition_{};
    bool held_ = false;
    bool eligibleForClick_ = false;
    bool dragging_ = false;
    bool stale_ = true; // a handler ran since the layout was built
};
