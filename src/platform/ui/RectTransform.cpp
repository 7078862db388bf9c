/*
 * Turns anchors, pivot, size, scale and rotation into a rectangle and a map to screen pixels.
 * Reads go through Resolved, which first resolves the parent chain up to the root and then lets
 * ResolvedUnder compare a key of the inputs with the last one, so a change in an ancestor is
 * noticed without a dirty flag. The position setters work backwards from a wanted place to the
 * stored fields, and the WorldSpace helpers convert between pixels and camera units.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <cstring>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiLayout.h"

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane has no inverse; the identity is returned instead of dividing
    // by zero.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

std::weak_ptr<void> RectTransform::AliveToken() const { return owner_->AliveToken(); }

float Affine::ScaleX() const { return std::sqrt(a * a + b * b); }
float Affine::ScaleY() const { return std::sqrt(c * c + d * d); }

static const RectTransform* ParentRect(const RectTransform& r) {
    Object* p = r.owner() ? r.owner()->parent() : nullptr;
    return p ? &p->rect() : nullptr;
}

RectTransform::Key RectTransform::MakeKey(const Placement* parent) const {
    // Padding bytes could hold arbitrary values and make memcmp miss; a field added to Key needs
    // this count raised.
    static_assert(sizeof(Key) == 31 * sizeof(float), "a key is floats only: it is compared bitwise");
    Key k{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, localScale, localRotation, rootMatrix,
          0.f,       {},        {}};
    if (parent) {
        k.hasParent = 1;
        k.parentLocal = parent->local;
        k.parentWorld = parent->world;
    }
    return k;
}

bool RectTransform::Memoize() const {
    if (!owner_) return true;
    UiLayout* layout = owner_->runtime().layout.get();
    return !layout || layout->cache;
}

const RectTransform::Placement& RectTransform::Resolved() const {
    const RectTransform* p = ParentRect(*this);
    return ResolvedUnder(p ? &p->Resolved() : nullptr);
}

const RectTransform::Placement& RectTransform::ResolvedUnder(const Placement* parent) const {
    Key k = MakeKey(parent);
    if (resolved_ && std::memcmp(&k, &key_, sizeof k) == 0 && Memoize()) return placement_;
    key_ = k;
    resolved_ = true;
    Placement& out = placement_;
    if (!parent) {
        out.size = sizeDelta;
        out.anchorReference = {0, 0};
        // A root takes its place from rootMatrix and its scale: anchors and localRotation have no
        // part in its world map.
        out.world = rootMatrix * Affine::Scale(localScale.x, localScale.y);
    } else {
        const Rect& pr = parent->local;
        // Anchors 0 and 1 in a 720 wide parent with a size delta of -40 give 720 - 40 = 680.
        out.size = {(anchorMax.x - anchorMin.x) * pr.w + sizeDelta.x,
                    (anchorMax.y - anchorMin.y) * pr.h + sizeDelta.y};
        Vec2 amin{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
        Vec2 amax{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
        out.anchorReference = amin + (amax - amin) * pivot;
    }
    out.local = {-pivot.x * out.size.x, -pivot.y * out.size.y, out.size.x, out.size.y};
    out.localPosition = out.anchorReference + anchoredPosition;
    // Applied right to left: scale, then rotation about the pivot, then the move into the parent's
    // units, then the parent's own map.
    if (parent)
        out.world = parent->world * (Affine::Translate(out.localPosition) * Affine::Rotate(localRotation) *
                                     Affine::Scale(localScale.x, localScale.y));
    const Affine& m = out.world;
    const Rect& r = out.local;
    // All four corners are needed, since under rotation any of them may be the extreme one.
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    out.pixelRect = {x0, y0, x1 - x0, y1 - y0};
    return out;
}

// anchorReference does not depend on anchoredPosition, so one subtraction is enough; z is dropped.
void RectTransform::SetLocalPosition(Vec3 p) { anchoredPosition = p.xy() - Resolved().anchorReference; }

static Vec2 ScreenSize() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return {720, 1280};
    return {static_cast<float>(rt->device.screenWidth), static_cast<float>(rt->device.screenHeight)};
}

Vec2 WorldSpace::PixelToWorld(Vec2 px, Vec2 screen) {
    // On a 720x1280 screen the factor is 1/128, so pixel (360, 1280) becomes (0, 5).
    float k = 10.f / screen.y;
    return {(px.x - screen.x / 2) * k, (px.y - screen.y / 2) * k};
}

Vec2 WorldSpace::WorldToPixel(Vec2 world, Vec2 screen) {
    float k = screen.y / 10.f;
    return {world.x * k + screen.x / 2, world.y * k + screen.y / 2};
}

Vec2 RectTransform::PixelPosition() const { return WorldMatrix().Apply({0, 0}); }

void RectTransform::SetPixelPosition(Vec2 px) {
    const RectTransform* p = ParentRect(*this);
    if (!p) {
        rootMatrix.tx = px.x;
        rootMatrix.ty = px.y;
        return;
    }
    Vec2 local = p->WorldMatrix().Inverse().Apply(px);
    SetLocalPosition({local.x, local.y, 0});
}

Vec3 RectTransform::position() const { return WorldSpace::PixelToWorld(PixelPosition(), ScreenSize()); }

void RectTransform::SetPosition(Vec3 world) {
    SetPixelPosition(WorldSpace::WorldToPixel(world.xy(), ScreenSize()));
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets of 20 left and 40 right give a delta of -60 and an offset of -10: in a 720 wide
    // parent the rectangle runs from -340 to 320 about the parent's centre.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}
