#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

Affine Affine::Inverse() const {
    float det = a * d - b * c;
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

Vec2 RectTransform::Size() const {
    const RectTransform* p = ParentRect(*this);
    if (!p) return sizeDelta;
    Vec2 ps = p->Size();
    return {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

static Vec2 AnchorReference(const RectTransform& r) {
    const RectTransform* p = ParentRect(r);
    if (!p) return {0, 0};
    Rect pr = p->LocalRect();
    Vec2 amin{pr.x + r.anchorMin.x * pr.w, pr.y + r.anchorMin.y * pr.h};
    Vec2 amax{pr.x + r.anchorMax.x * pr.w, pr.y + r.anchorMax.y * pr.h};
    return amin + (amax - amin) * r.pivot;
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = AnchorReference(*this) + anchoredPosition;
    return {p.x, p.y, 0};
}

void RectTransform::SetLocalPosition(Vec3 p) { anchoredPosition = p.xy() - AnchorReference(*this); }

Affine RectTransform::WorldMatrix() const {
    const RectTransform* p = ParentRect(*this);
    Affine local = Affine::Translate(localPosition().xy()) * Affine::Rotate(localRotation) *
                   Affine::Scale(localScale.x, localScale.y);
    if (!p) return rootMatrix * Affine::Scale(localScale.x, localScale.y);
    return p->WorldMatrix() * local;
}

static Vec2 ScreenSize() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return {720, 1280};
    return {static_cast<float>(rt->device.screenWidth), static_cast<float>(rt->device.screenHeight)};
}

Vec2 WorldSpace::PixelToWorld(Vec2 px, Vec2 screen) {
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

Rect RectTransform::PixelRect() const {
    Affine m = WorldMatrix();
    Rect r = LocalRect();
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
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
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}
