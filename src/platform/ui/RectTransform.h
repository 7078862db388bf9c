#pragma once
#include <memory>

#include "platform/core/Math.h"

class Object;

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const;
    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float degrees);
    // Lengths of the mapped unit axes (the scale the map applies).
    float ScaleX() const;
    float ScaleY() const;
};

// Placement of an object inside its parent's rectangle, with the usual anchor/pivot rules:
// the anchors pick a region of the parent's rectangle, the size delta grows it, the anchored
// position moves the pivot from its anchor reference point. Units are those of the canvas
// (the 1280-high reference). The y axis points up.
//
// The fields are written directly all over the game, so the resolved placement is a memo keyed by
// the fields and the parent's resolved placement: a read recomputes only what changed since.
class RectTransform {
public:
    explicit RectTransform(Object* owner) : owner_(owner) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0; // degrees about z, counter-clockwise

    // Size of this rectangle in its own units.
    Vec2 Size() const { return Resolved().size; }
    // This rectangle relative to its own pivot.
    Rect LocalRect() const { return Resolved().local; }
    // Pivot position relative to the parent's pivot, in the parent's units.
    Vec3 localPosition() const { return Resolved().localPosition; }
    // Moves the pivot to a position relative to the parent's pivot (adjusts the anchored position).
    void SetLocalPosition(Vec3 p);
    // Map from this rectangle's units (pivot at the origin) to screen pixels, y up from the bottom.
    Affine WorldMatrix() const { return Resolved().world; }
    // World position of the pivot: camera units, 10 units span the screen height, origin at the centre.
    Vec3 position() const;
    // Moves the pivot to a world position (camera units).
    void SetPosition(Vec3 world);
    // Screen pixel (y up) of the pivot.
    Vec2 PixelPosition() const;
    // Moves the pivot to a screen pixel (y up).
    void SetPixelPosition(Vec2 px);
    // The rectangle's corners mapped to screen pixels (y up): its bounding box.
    Rect PixelRect() const { return Resolved().pixelRect; }

    // Anchors both at `anchor` with the given size: a fixed-size rectangle.
    void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
    // Anchors to the parent's corners with the given insets: a stretched rectangle.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Map used when the object has no parent (set by a root canvas).
    Affine rootMatrix{};

    Object* owner() const { return owner_; }
    // Token behind Ref<T>: a rectangle lives exactly as long as its object.
    std::weak_ptr<void> AliveToken() const;

    // Everything the fields give once placed under the parent as it is now.
    struct Placement {
        Vec2 size;
        Rect local;           // relative to the pivot
        Vec2 anchorReference; // where a zero anchored position puts the pivot, in the parent's units
        Vec2 localPosition;
        Affine world;
        Rect pixelRect;
    };
    // This rectangle's placement now; recomputed only when its fields or a parent's changed.
    const Placement& Resolved() const;
    // The same for a walker that has just resolved the parent: `parent` is the parent's Resolved()
    // (nullptr for a root). O(1) when nothing changed.
    const Placement& ResolvedUnder(const Placement* parent) const;

private:
    // Everything a placement is computed from; compared bitwise, so it holds floats only.
    struct Key {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec3 localScale;
        float localRotation;
        Affine rootMatrix;
        float hasParent;
        Rect parentLocal;
        Affine parentWorld;
    };
    Key MakeKey(const Placement* parent) const;
    bool Memoize() const;

    Object* owner_;
    mutable Key key_{};
    mutable Placement placement_{};
    mutable bool resolved_ = false;
};

// Converts between screen pixels (y up from the bottom) and world units for a screen of the given
// size: an orthographic camera of size 5, so 10 world units span the screen height.
struct WorldSpace {
    static Vec2 PixelToWorld(Vec2 px, Vec2 screen);
    static Vec2 WorldToPixel(Vec2 world, Vec2 screen);
};
