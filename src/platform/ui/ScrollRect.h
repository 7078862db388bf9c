#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"

class Object;

// A scroll area: drags move `content` inside `viewport`, with inertia after release and elastic
// ends that pull back when dragged past the content's edges; the wheel and the touchpad move it
// too, never past an end. The normalised position (0 … 1 per axis; x 0 = left end, y 0 = bottom
// end) is reported on every change.
class ScrollRect : public Component {
public:
    Ref<Object> content;
    Ref<Object> viewport; // its own object when not set
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float elasticity = 0.1f;
    float decelerationRate = 0.135f;
    // Canvas units the content moves for one wheel notch; 0 leaves the wheel to a component beside
    // it (a paged view turns pages instead).
    float scrollSensitivity = 100;
    UiEvent<Vec2> onValueChanged;

    Vec2 velocity{};
    bool isDragging() const { return dragging_; }
    // Current normalised position.
    Vec2 normalizedPosition() const;
    // Moves the content to a normalised position (reported like a drag).
    void SetNormalizedPosition(Vec2 p);

    void Update() override;
    bool OnBeginDrag(PointerEvent& e) override;
    bool OnDrag(PointerEvent& e) override;
    bool OnEndDrag(PointerEvent& e) override;
    // Scrolling up shows what is above, to the right what is to the right; a row that only scrolls
    // sideways takes the wheel's up and down too, down for right.
    bool OnScroll(PointerEvent& e) override;

private:
    Object* View() const;
    Rect ContentBounds() const; // in the viewport's units, relative to its pivot
    Rect ViewBounds() const;
    Vec2 Offset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    float UnitsPerPixel() const;
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
};
