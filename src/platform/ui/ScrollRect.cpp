/*
 * Moves a content rectangle inside a view by writing its anchoredPosition, from drags, the wheel,
 * a requested normalised position and the motion in Update. These writes go through
 * SetContentPosition, which holds locked axes still and reports changes. Offset measures the
 * correction that would bring the content back within its bounds; OnScroll uses it to stop at an
 * end and Update to spring back to one. During a drag Update at most measures velocity, which it
 * spends as inertia after release.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/PointerEvent.h"

Object* ScrollRect::View() const { return viewport ? viewport.get() : object(); }

float ScrollRect::UnitsPerPixel() const {
    float s = View()->rect().WorldMatrix().ScaleY();
    return s > 0 ? 1 / s : 1;
}

Rect ScrollRect::ViewBounds() const { return View()->rect().LocalRect(); }

Rect ScrollRect::ContentBounds() const {
    if (!content) return {};
    Rect r = content->rect().LocalRect();
    // This position is relative to the content's parent, so the result is comparable with
    // ViewBounds when that parent is the view; rotation is not counted.
    Vec3 p = content->rect().localPosition();
    Vec3 s = content->rect().localScale;
    return {p.x + r.x * s.x, p.y + r.y * s.y, r.w * s.x, r.h * s.y};
}

// How far the content would be out of bounds after moving by delta (0 when inside). Content smaller
// than the view rests at its left and top edges.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    Rect v = ViewBounds(), c = ContentBounds();
    c.x += delta.x;
    c.y += delta.y;
    Vec2 off{};
    if (horizontal) {
        if (c.w < v.w || c.x > v.x)
            off.x = v.x - c.x;
        else if (c.x + c.w < v.x + v.w)
            off.x = (v.x + v.w) - (c.x + c.w);
    }
    if (vertical) {
        // y points up, so the top is y + h: a view from -200 to 200 with content from -900 to 100
        // gives +100.
        if (c.h < v.h || c.y + c.h < v.y + v.h)
            off.y = (v.y + v.h) - (c.y + c.h);
        else if (c.y > v.y)
            off.y = v.y - c.y;
    }
    return off;
}

static float RubberDelta(float overStretching, float viewSize) {
    // The size of the result grows with the input but stays below viewSize, and the sign is kept:
    // 400 in a view of 400 gives 400 * (1 - 1 / 1.55), about 142.
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    Vec2 cur = content->rect().anchoredPosition;
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Update comes here on frames without a drag, so content at rest must not fire the event.
    if (p == cur) return;
    content->rect().anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::OnBeginDrag(PointerEvent& e) {
    if (!content || !isActiveAndEnabled()) return false;
    dragging_ = true;
    velocity = {};
    pointerStart_ = e.position;
    contentStart_ = content->rect().anchoredPosition;
    return true;
}

bool ScrollRect::OnDrag(PointerEvent& e) {
    if (!dragging_ || !content) return false;
    Vec2 delta = (e.position - pointerStart_) * UnitsPerPixel();
    Vec2 pos = contentStart_ + delta;
    Vec2 off = Offset(pos - content->rect().anchoredPosition);
    Rect v = ViewBounds();
    if (off.x != 0) pos.x -= RubberDelta(off.x, v.w);
    if (off.y != 0) pos.y -= RubberDelta(off.y, v.h);
    SetContentPosition(pos);
    return true;
}

bool ScrollRect::OnEndDrag(PointerEvent&) {
    dragging_ = false;
    return true;
}

bool ScrollRect::OnScroll(PointerEvent& e) {
    if (!content || !isActiveAndEnabled() || scrollSensitivity <= 0) return false;
    if (dragging_) return true; // the finger holding it decides
    Vec2 d = e.scrollDelta;
    if (horizontal && !vertical && std::abs(d.y) > std::abs(d.x)) d.x = -d.y;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // The content moves against the way the view goes.
    const Vec2 cur = content->rect().anchoredPosition;
    Vec2 pos = cur - d * scrollSensitivity;
    pos = pos + Offset(pos - cur);
    velocity = {};
    SetContentPosition(pos);
    return true;
}

void ScrollRect::Update() {
    if (!content) return;
    float dt = runtime().time.deltaTime;
    if (dt <= 0) return;
    Vec2 pos = content->rect().anchoredPosition;
    if (!dragging_) {
        Vec2 off = Offset({0, 0});
        Vec2 next = pos;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity.x : velocity.y;
            float& p = axis == 0 ? next.x : next.y;
            float o = axis == 0 ? off.x : off.y;
            if (o != 0) {
                // Spring back: a critically damped step toward the edge.
                float target = p + o;
                // With elasticity 0.1 omega is 20; content at rest 100 units out is still about
                // 95.6 out after a step of 1/60 s.
                float omega = 2 / std::max(0.0001f, elasticity);
                float x = omega * dt, exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
                float change = p - target, temp = (v + omega * change) * dt;
                v = (v - omega * temp) * exp;
                p = target + (change + temp) * exp;
                if (std::abs(p - target) < 0.5f) p = target, v = 0;
            } else if (inertia) {
                // Raised to dt so the decay per second is the same at any frame rate: at 0.135,
                // 1000 units/s falls to 135 in one second.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        SetContentPosition(next);
    } else if (inertia) {
        // prevPosition_ means nothing until one Update has stored it; the partial blend evens out
        // jerky frames.
        if (hasPrev_) velocity = Lerp(velocity, (pos - prevPosition_) * (1 / dt), std::min(1.f, dt * 10));
    }
    prevPosition_ = content->rect().anchoredPosition;
    hasPrev_ = true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect v = ViewBounds(), c = ContentBounds();
    Vec2 n{0, 0};
    // Content 1000 wide in a view of 400, its left edge 150 beyond the view's, gives 150 / 600 =
    // 0.25; an axis that fits stays 0.
    if (c.w > v.w) n.x = (v.x - c.x) / (c.w - v.w);
    if (c.h > v.h) n.y = (v.y - c.y) / (c.h - v.h);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect v = ViewBounds(), c = ContentBounds();
    Vec2 pos = content->rect().anchoredPosition;
    // Solves normalizedPosition for c.x and adds the difference, as the bounds shift one for one
    // with anchoredPosition; p is not clamped.
    if (c.w > v.w) pos.x += (v.x - (c.w - v.w) * p.x) - c.x;
    if (c.h > v.h) pos.y += (v.y - (c.h - v.h) * p.y) - c.y;
    SetContentPosition(pos);
}
