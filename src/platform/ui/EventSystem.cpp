#include "platform/ui/EventSystem.h"

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRender.h"

Object* EventSystem::Raycast(Vec2 pixel) const {
    Vec2 screen{float(runtime_.device.screenWidth), float(runtime_.device.screenHeight)};
    if (runtime_.renderer) screen = runtime_.renderer->OutputSize();
    Vec2 p{pixel.x, screen.y - pixel.y}; // draw space is y down
    Object* hit = nullptr;
    UiRender::Walk(runtime_, screen, [&](const UiRender::Visit& v) {
        if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
        Rect r = v.graphic->ScreenRect(v.ctx);
        if (v.ctx.clipped) r = r.Intersect(v.ctx.clip);
        if (r.w > 0 && r.h > 0 && r.Contains(p)) hit = v.graphic->gameObject(); // later = on top
    });
    return hit;
}

Object* EventSystem::Send(Object* target, bool (Component::*handler)(PointerEvent&), PointerEvent& e) {
    for (Object* o = target; o; o = o->parent()) {
        bool handled = false;
        std::vector<Component*> comps;
        for (auto& c : o->components())
            comps.push_back(c.get());
        for (Component* c : comps)
            if (c->isActiveAndEnabled() && (c->*handler)(e)) handled = true;
        if (handled) return o;
    }
    return nullptr;
}

static bool HandlesDrag(Object* o) {
    for (auto& c : o->components())
        if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->isActiveAndEnabled()) return true;
    return false;
}

void EventSystem::Process() {
    const Input& in = runtime_.input;
    Vec2 pos = in.pointerPosition;
    bool moved = pos.x != lastPosition_.x || pos.y != lastPosition_.y;
    if (!moved && !in.pointerDown && !in.pointerUp && !in.pointerHeld && !hovered_) return;

    PointerEvent e;
    e.position = pos;
    e.delta = lastPosition_.x < 0 ? Vec2{} : pos - lastPosition_;
    e.pressPosition = pressPosition_;
    lastPosition_ = pos;

    Object* hit = pos.x < 0 ? nullptr : Raycast(pos);
    e.target = hit;
    e.pointerPress = pressed_.get();

    if (hit != hovered_.get()) {
        if (Object* old = hovered_.get()) Send(old, &Component::OnPointerExit, e);
        hovered_ = hit;
        if (hit) Send(hit, &Component::OnPointerEnter, e);
    }

    if (in.pointerDown) {
        pressPosition_ = pos;
        e.pressPosition = pos;
        Object* took = hit ? Send(hit, &Component::OnPointerDown, e) : nullptr;
        pressed_ = took ? took : hit;
        eligibleForClick_ = hit != nullptr;
        dragging_ = false;
        dragTarget_ = nullptr;
        for (Object* o = hit; o; o = o->parent())
            if (HandlesDrag(o)) {
                dragTarget_ = o;
                break;
            }
    }

    if (in.pointerHeld && !in.pointerDown && dragTarget_) {
        float scale = dragTarget_->rect().WorldMatrix().ScaleY();
        e.pointerPress = pressed_.get();
        if (!dragging_ && (pos - pressPosition_).Length() > dragThreshold * scale) {
            dragging_ = true;
            eligibleForClick_ = false;
            e.dragging = true;
            Send(dragTarget_.get(), &Component::OnBeginDrag, e);
        }
        if (dragging_ && moved) {
            e.dragging = true;
            Send(dragTarget_.get(), &Component::OnDrag, e);
        }
    }

    if (in.pointerUp) {
        e.pointerPress = pressed_.get();
        if (Object* p = pressed_.get()) Send(p, &Component::OnPointerUp, e);
        if (eligibleForClick_ && pressed_) {
            // Click when the pointer is still over the pressed object (or something inside it).
            bool over = false;
            for (Object* o = hit; o; o = o->parent())
                if (o == pressed_.get()) over = true;
            if (over) Send(pressed_.get(), &Component::OnPointerClick, e);
        }
        if (dragging_ && dragTarget_) Send(dragTarget_.get(), &Component::OnEndDrag, e);
        pressed_ = nullptr;
        dragTarget_ = nullptr;
        dragging_ = false;
        eligibleForClick_ = false;
        if (!in.pointerHeld && pos.x < 0 && hovered_) {
            Send(hovered_.get(), &Component::OnPointerExit, e);
            hovered_ = nullptr;
        }
    }
}
