#pragma once
// Reading a laid-out screen: where a text's ink lies at the size it draws with, whether an object
// shows, and how two rectangles meet. Every rectangle is in screen pixels, y up.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace laidout {

// The style a text draws with, best fit applied, as the text element itself works it out.
inline TextStyle DrawnStyle(Runtime& rt, const Text& t) {
    DrawContext ctx;
    ctx.text = rt.text;
    return t.DrawnStyle(ctx);
}

// Where the text's lines lie, placed in its box by its alignment.
inline Rect Ink(Runtime& rt, const Text& t) {
    const Rect r = t.rect().PixelRect();
    if (t.text.empty() || !rt.text) return {r.x + r.w / 2, r.y + r.h / 2, 0, 0};
    const TextStyle st = DrawnStyle(rt, t);
    const Vec2 need = rt.text->Measure(t.text, st);
    const int row = int(t.alignment) / 3, col = int(t.alignment) % 3;
    const float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - need.x) / 2 : r.x + r.w - need.x;
    const float y = row == 0 ? r.y + r.h - need.y : row == 1 ? r.y + (r.h - need.y) / 2 : r.y;
    return {x, y, need.x, need.y};
}

// Whether the text needs more than one line at the size it draws with.
inline bool Wraps(Runtime& rt, const Text& t) {
    TextStyle st = DrawnStyle(rt, t);
    const float lines = rt.text->Measure(t.text, st).y;
    st.wrap = false;
    st.boxWidth = 0;
    return lines > rt.text->Measure(t.text, st).y + 1;
}

inline Rect Of(const Object* o) { return o->rect().PixelRect(); }

// How far `a` lies from `b` (negative: how deep they overlap, the smaller of the two directions).
inline float Gap(const Rect& a, const Rect& b) {
    const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
    const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    return std::max(dx, dy);
}

// Whether `inner` lies within `outer`, `slack` pixels allowed.
inline bool Within(const Rect& inner, const Rect& outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// Active and not faded out by a group above it.
inline bool Shows(const Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    for (const Object* p = o; p; p = p->parent())
        if (const auto* g = p->GetComponent<CanvasGroup>(); g && g->alpha < 0.01f) return false;
    return true;
}

// The objects of a subtree in the order they draw.
inline void DrawOrder(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (int i = 0; i < o->childCount(); ++i)
        DrawOrder(o->GetChild(i), out);
}

// Every active component of type T on the live screens.
template <class T> std::vector<T*> All(Runtime& rt) {
    std::vector<T*> out;
    for (auto& r : rt.roots())
        if (!r->IsDestroying()) r->GetComponentsInChildren<T>(out);
    return out;
}

inline std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
           std::to_string(int(r.w)) + " x " + std::to_string(int(r.h)) + ")";
}

} // namespace laidout
