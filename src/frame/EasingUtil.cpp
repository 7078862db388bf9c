/*
 * Computes a value between a start and an end for a progress that normally runs from 0 to 1. Most
 * curves take their shape from the tween facility through one helper, while the exponential,
 * spring, elastic and punch forms are worked out here. The vector and colour versions apply a
 * chosen curve to each component. No state is kept, so calls may come in any order.
 */
#include "frame/EasingUtil.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Ease.h"

namespace {
constexpr float kPi = 3.14159265358979f;
// Penner's in/out forms are all start + change × f(t); the tween facility has the same curves.
float With(Ease e, float start, float end, float value) {
    // The curve gives the fraction of the way: InQuad at 0.5 is 0.25, so 10 to 20 gives 12.5.
    return start + (end - start) * EaseValue(e, value);
}
} // namespace

float EasingUtil::linear(float start, float end, float value) {
    return Lerp(start, end, std::clamp(value, 0.f, 1.f));
}

// Turns through degrees the shorter way round, for angles within 0 to 360. From 350 to 10 the
// difference is -340, so it climbs by 20 and ends at 370; from 10 to 350 it falls to -10. The
// result is not wrapped back, and a difference of exactly 180 goes straight.
float EasingUtil::clerp(float start, float end, float value) {
    float c = end - start;
    if (c < -180) return start + (360 - start + end) * value;
    if (c > 180) return start - (360 - end + start) * value;
    return start + c * value;
}

float EasingUtil::spring(float start, float end, float value) {
    // The clamp also keeps 1 - t from going negative, where pow with exponent 2.2 would give NaN.
    float t = std::clamp(value, 0.f, 1.f);
    t = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    return start + (end - start) * t;
}

float EasingUtil::easeInQuad(float s, float e, float v) { return With(Ease::InQuad, s, e, v); }
float EasingUtil::easeOutQuad(float s, float e, float v) { return With(Ease::OutQuad, s, e, v); }
float EasingUtil::easeInOutQuad(float s, float e, float v) { return With(Ease::InOutQuad, s, e, v); }
float EasingUtil::easeInCubic(float s, float e, float v) { return With(Ease::InCubic, s, e, v); }
float EasingUtil::easeOutCubic(float s, float e, float v) { return With(Ease::OutCubic, s, e, v); }
float EasingUtil::easeInOutCubic(float s, float e, float v) { return With(Ease::InOutCubic, s, e, v); }
float EasingUtil::easeInQuart(float s, float e, float v) { return With(Ease::InQuart, s, e, v); }
float EasingUtil::easeOutQuart(float s, float e, float v) { return With(Ease::OutQuart, s, e, v); }
float EasingUtil::easeInOutQuart(float s, float e, float v) { return With(Ease::InOutQuart, s, e, v); }
float EasingUtil::easeInQuint(float s, float e, float v) { return With(Ease::InQuint, s, e, v); }
float EasingUtil::easeOutQuint(float s, float e, float v) { return With(Ease::OutQuint, s, e, v); }
float EasingUtil::easeInOutQuint(float s, float e, float v) { return With(Ease::InOutQuint, s, e, v); }
float EasingUtil::easeInSine(float s, float e, float v) { return With(Ease::InSine, s, e, v); }
float EasingUtil::easeOutSine(float s, float e, float v) { return With(Ease::OutSine, s, e, v); }
float EasingUtil::easeInOutSine(float s, float e, float v) { return With(Ease::InOutSine, s, e, v); }

// The exponential eases have no end-point special cases here, unlike the tween curves.
float EasingUtil::easeInExpo(float s, float e, float v) { return s + (e - s) * std::pow(2.f, 10 * (v - 1)); }
// Starts exactly at `s` but stops 1/1024 of the way short: 0 to 1024 ends at 1023.
float EasingUtil::easeOutExpo(float s, float e, float v) {
    return s + (e - s) * (1 - std::pow(2.f, -10 * v));
}
float EasingUtil::easeInOutExpo(float s, float e, float v) {
    // `u` runs from -1 to 1, and both halves meet midway at u = 0. From 0 to 2048 the curve starts
    // at 1 and ends at 2047.
    float c = e - s, u = 2 * v - 1;
    if (2 * v < 1) return s + c / 2 * std::pow(2.f, 10 * u);
    return s + c / 2 * (2 - std::pow(2.f, -10 * u));
}

float EasingUtil::easeInCirc(float s, float e, float v) { return With(Ease::InCirc, s, e, v); }
float EasingUtil::easeOutCirc(float s, float e, float v) { return With(Ease::OutCirc, s, e, v); }
float EasingUtil::easeInOutCirc(float s, float e, float v) { return With(Ease::InOutCirc, s, e, v); }
// Despite the plain name, this is the out form, bouncing at the end.
float EasingUtil::bounce(float s, float e, float v) { return With(Ease::OutBounce, s, e, v); }
float EasingUtil::easeInBack(float s, float e, float v) { return With(Ease::InBack, s, e, v); }
float EasingUtil::easeOutBack(float s, float e, float v) { return With(Ease::OutBack, s, e, v); }
float EasingUtil::easeInOutBack(float s, float e, float v) { return With(Ease::InOutBack, s, e, v); }

// Swings around 0 rather than between two values, with a period of 0.3 and a strength that halves
// every 0.1. Amplitude 10 gives about 5.9 at 0.075. The formula isn't quite 0 at 1, hence the
// special case.
float EasingUtil::punch(float amplitude, float value) {
    if (value == 0 || value == 1) return 0;
    return amplitude * std::pow(2.f, -10 * value) * std::sin(value * 2 * kPi / 0.3f);
}

float EasingUtil::elastic(float start, float end, float value) {
    if (value == 0) return start;
    if (value == 1) return end;
    float c = end - start;
    // The shift of 0.075 is a quarter of the 0.3 period, so the sine starts at -1 and cancels `c`,
    // leaving `start`. At 0.15 it overshoots to about 1.35 times the change.
    return start + c + c * std::pow(2.f, -10 * value) * std::sin((value - 0.075f) * 2 * kPi / 0.3f);
}

float EasingUtil::smoothstep(float from, float to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // The slope is 0 at both ends; from 0 to 100, t = 0.25 gives 15.625.
    return from + (to - from) * (3 * t * t - 2 * t * t * t);
}

// Each axis is eased on its own with the same progress, so `m` must take a start, an end and a
// value; punch, with two arguments, doesn't fit.
Vec2 EasingUtil::EaseVector2(EasingMethod m, Vec2 a, Vec2 b, float v) {
    return {m(a.x, b.x, v), m(a.y, b.y, v)};
}
Vec3 EasingUtil::EaseVector3(EasingMethod m, Vec3 a, Vec3 b, float v) {
    return {m(a.x, b.x, v), m(a.y, b.y, v), m(a.z, b.z, v)};
}
Color EasingUtil::EaseColor(EasingMethod m, Color a, Color b, float t, bool isAlpha) {
    // Without `isAlpha` the returned alpha is 0, taken from neither colour. Channels aren't
    // clamped here, so a curve that overshoots can leave the range between `a` and `b`.
    return {m(a.r, b.r, t), m(a.g, b.g, t), m(a.b, b.b, t), isAlpha ? m(a.a, b.a, t) : 0.f};
}
