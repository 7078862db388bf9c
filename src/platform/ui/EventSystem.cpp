#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScrollRect.h"

namespace {
// Hosts report (-1, -1) while there is no pointer; nothing off the screen's left is hit.
bool OnScreen(Vec2 p) { return p.x >= 0; }

Object* TopmostAt(const std::vector<UiLayout::Item>& items, Vec2 p) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) { // later = on top
        if (!it->hittable) continue;
        Rect r = it->HitRect();
        if (r.w > 0 && r.h > 0 && r.Contains(p)) return it->graphic->object();
    }
    return nullptr;
}

// The part [t0, t1] of [from, 1] where a + t·d lies in r (closed); false when there is none.
bool Clip(Vec2 a, Vec2 d, const Rect& r, float from, float& t0, float& t1) {
    t0 = from;
    t1 = 1;
    const float lo[2] = {r.x, r.y}, hi[2] = {r.x + r.w, r.y + r.h}, p[2] = {a.x, a.y}, v[2] = {d.x, d.y};
    for (int i = 0; i < 2; ++i) {
        if (v[i] == 0) {
            if (p[i] < lo[i] || p[i] > hi[i]) return false;
            continue;
        }
        float u0 = (lo[i] - p[i]) / v[i], u1 = (hi[i] - p[i]) / v[i];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1) return false;
    }
    return true;
}

bool HandlesDrag(Object* o) {
    for (auto& c : o->components())
        if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->isActiveAndEnabled()) return true;
    return false;
}
} // namespace

Object* EventSystem::Raycast(Vec2 pixel) const {
    Vec2 screen = runtime_.layout->ScreenSize();
    return TopmostAt(runtime_.layout->Build(screen), {pixel.x, screen.y - pixel.y});
}

const std::vector<UiLayout::Item>& EventSystem::Items() {
    if (stale_ || !runtime_.layout->cache) {
        screen_ = runtime_.layout->ScreenSize();
        runtime_.layout->Build(screen_);
        stale_ = false;
    }
    return runtime_.layout->items();
}

Object* EventSystem::HitAt(Vec2 drawPoint) { return TopmostAt(Items(), drawPoint); }

PointerEvent EventSystem::Event(Vec2 position) const {
    PointerEvent e;
    e.position = position;
    e.delta = delta_;
    e.pressPosition = pressPosition_;
    e.pointerPress = pressed_.get();
    e.target = hovered_.get();
    e.dragging = dragging_;
    return e;
}

Object* EventSystem::Send(Object* target, bool (Component::*handler)(PointerEvent&), PointerEvent& e) {
    stale_ = true; // a handler may change anything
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

void EventSystem::Process() {
    const Input& in = runtime_.input;
    WalkPointer(in);
    // Scrolling goes to what is under the pointer once the frame's moves have brought it there.
    if (in.scroll != Vec2{}) Scroll(in.pointerPosition, in.scroll, in.scrollSmooth);
}

void EventSystem::WalkPointer(const Input& in) {
    std::vector<PointerSample> samples = in.pointerSamples;
    if (samples.empty()) {
        // No reports: the polled state stands for one (a still pointer re-tests what is under it).
        Vec2 pos = in.pointerPosition;
        bool moved = pos != lastPosition_;
        if (!moved && !in.pointerDown && !in.pointerUp && !in.pointerHeld && !hovered_) return;
        if (in.pointerDown) samples.push_back({pos, PointerAction::Press});
        if (in.pointerUp) samples.push_back({pos, PointerAction::Release});
        if (samples.empty()) samples.push_back({pos, PointerAction::Move});
    }
    stale_ = true; // the scene moved on since the last frame
    for (const PointerSample& s : samples) {
        MoveTo(s.position);
        if (s.action == PointerAction::Press)
            Press(s.position);
        else if (s.action == PointerAction::Release)
            Release(s.position);
    }
}

void EventSystem::MoveTo(Vec2 pos) {
    Vec2 from = lastPosition_;
    bool moved = pos != from;
    delta_ = OnScreen(from) ? pos - from : Vec2{};
    lastPosition_ = pos;
    Items(); // the output size for the flips below
    Vec2 b{pos.x, screen_.y - pos.y};
    if (!OnScreen(pos))
        Hover(nullptr, b);
    else if (OnScreen(from) && moved)
        HoverAlong({from.x, screen_.y - from.y}, b);
    else
        Hover(HitAt(b), b);

    // Drags go on off the screen's edge.
    if (!held_ || !dragTarget_) return;
    float scale = dragTarget_->rect().WorldMatrix().ScaleY();
    PointerEvent e = Event(pos);
    if (!dragging_ && (pos - pressPosition_).Length() > dragThreshold * scale) {
        dragging_ = true;
        eligibleForClick_ = false;
        e.dragging = true;
        Send(dragTarget_.get(), &Component::OnBeginDrag, e);
    }
    if (dragging_ && moved && dragTarget_) Send(dragTarget_.get(), &Component::OnDrag, e);
}

void EventSystem::HoverAlong(Vec2 a, Vec2 b) {
    struct Span {
        Object* object;
        float t0, t1;
    };
    const Vec2 d = b - a;
    std::vector<Span> spans;
    std::vector<float> cuts;
    float from = 0;
    // Every handler may move things, so after each enter or exit the rest of the line is tested
    // against a fresh layout; `from` only grows, and the bound keeps a handler that flips its
    // target's hit area back and forth from holding the frame.
    for (int pass = 0; pass < 1024; ++pass) {
        spans.clear();
        cuts.clear();
        for (const UiLayout::Item& item : Items()) {
            if (!item.hittable) continue;
            Rect r = item.HitRect();
            float t0, t1;
            if (r.w <= 0 || r.h <= 0 || !Clip(a, d, r, from, t0, t1)) continue;
            spans.push_back({item.graphic->object(), t0, t1});
            cuts.push_back(t0);
            cuts.push_back(t1);
        }
        cuts.push_back(1);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        // The topmost target is constant between two cuts, so the middle of each stretch tells it;
        // a line that only grazes a corner or an edge enters nothing there.
        bool restart = false;
        float prev = from;
        for (float cut : cuts) {
            if (cut <= from) continue;
            float mid = (prev + cut) / 2;
            Object* hit = nullptr;
            for (auto s = spans.rbegin(); s != spans.rend() && !hit; ++s)
                if (s->t0 <= mid && mid <= s->t1) hit = s->object;
            if (hit != hovered_.get()) {
                Hover(hit, a + d * prev); // the crossing is at the start of the stretch
                from = mid;
                restart = true;
                break;
            }
            prev = cut;
        }
        if (!restart) {
            Hover(HitAt(b), b);
            return;
        }
    }
}

void EventSystem::Hover(Object* hit, Vec2 drawPoint) {
    if (hit == hovered_.get()) return;
    PointerEvent e = Event({drawPoint.x, screen_.y - drawPoint.y});
    e.target = hit;
    if (Object* old = hovered_.get()) Send(old, &Component::OnPointerExit, e);
    hovered_ = hit;
    if (hit) Send(hit, &Component::OnPointerEnter, e);
}

void EventSystem::Press(Vec2 pos) {
    held_ = true;
    Object* hit = OnScreen(pos) ? HitAt({pos.x, screen_.y - pos.y}) : nullptr;
    pressPosition_ = pos;
    PointerEvent e = Event(pos);
    e.target = hit;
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

void EventSystem::Scroll(Vec2 pos, Vec2 notches, bool smooth) {
    if (!OnScreen(pos)) return;
    stale_ = true; // the scene may have moved since the layout was built
    Object* hit = HitAt({pos.x, screen_.y - pos.y});
    if (!hit) return;
    PointerEvent e = Event(pos);
    e.target = hit;
    e.scrollDelta = notches;
    e.scrollSmooth = smooth;
    Send(hit, &Component::OnScroll, e);
}

void EventSystem::Release(Vec2 pos) {
    held_ = false;
    Object* hit = OnScreen(pos) ? HitAt({pos.x, screen_.y - pos.y}) : nullptr;
    PointerEvent e = Event(pos);
    e.target = hit;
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
}
