/*
 * Plain value types and arithmetic for positions, colours and rectangles; they hold no shared
 * state and are copied freely. Vector and colour operators work on each channel separately and
 * return new values. The Lerp overloads for vectors and colours all reduce to the float one.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

// Small value types shared by the whole platform. UI space is y-up, like the layouts are written.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be given where a Vec3 is expected; z becomes 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

// Colour with float channels 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Dividing by 255 makes byte 255 exactly 1, and To8 turns each channel back into the same
    // byte.
    static constexpr Color RGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied too: white leaves a colour as it is, and a tint with alpha 0.5 halves
    // the alpha.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    uint8_t R8() const { return To8(r); }
    uint8_t G8() const { return To8(g); }
    uint8_t B8() const { return To8(b); }
    uint8_t A8() const { return To8(a); }
    // The clamp keeps the cast within a byte's range; adding 0.5 rounds to nearest, so 0.5 becomes
    // 127.5 + 0.5 = 128.
    static uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on a border shared by two rectangles is in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const Rect&) const = default;
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        // Rectangles that do not overlap get size 0, not a negative one: spans 0..2 and 5..6 give
        // x0 = 5, x1 = 2, w = 0.
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
};

// The largest rectangle of `size`'s proportions centred in `box` (letterboxed or pillarboxed); the
// box itself for a size with no area.
inline Rect FitInside(const Rect& box, Vec2 size) {
    // Written as a negated test so that a NaN size returns the box as well.
    if (!(size.x > 0 && size.y > 0)) return box;
    // The smaller ratio fits both sides: size 100x100 in a 200x100 box gives k = min(2, 1) = 1,
    // with 50 left free on each side.
    const float k = std::min(box.w / size.x, box.h / size.y);
    return {box.x + (box.w - size.x * k) / 2, box.y + (box.h - size.y * k) / 2, size.x * k, size.y * k};
}

// t is not clamped, so values outside 0..1 extrapolate: Lerp(0, 10, 1.5) is 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
