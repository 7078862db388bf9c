/*
 * Turns linear progress into eased progress and maps eases to and from their names. EaseValue is a
 * pure function that picks one formula per enumerator, with the bounce curves sharing OutBounce.
 * The name functions rely on kNames standing in the same order as the enum.
 */
#include "platform/anim/Ease.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the Back curves overshoot, about 10 percent for InBack and OutBack.
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point at 0, 0.75, 0.9375 and
// 0.984375. As 7.5625 is 2.75 squared, each of the first three reaches 1 just where the next takes
// over. For t = 0.5 the second gives 7.5625 * 0.04545² + 0.75, about 0.7656.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The position in this table is the enumerator's value, so a new ease has to go into the same
// place here and in the enum.
const char* const kNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};
} // namespace

float EaseValue(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        // The Out curves use u, which runs from -1 to 0, to mirror the In curve so that it slows
        // down towards 1.
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1;
        return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16 * t * t * t * t * t;
        float u = t - 1;
        return 1 + 16 * u * u * u * u * u;
    }
    case Ease::InExpo:
        // The power never reaches 0 (at t = 0 it is about 0.001), so the end point is returned
        // exactly; OutExpo does the same at 1.
        return t == 0 ? 0 : std::pow(2.f, 10 * (t - 1));
    case Ease::OutExpo:
        return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        // The max keeps the root's argument from going negative when t lies outside 0 to 1, which
        // would give NaN.
        return 1 - std::sqrt(std::max(0.f, 1 - t * t));
    case Ease::OutCirc: {
        float u = t - 1;
        return std::sqrt(std::max(0.f, 1 - u * u));
    }
    case Ease::InOutCirc:
        if (t < 0.5f) return (1 - std::sqrt(std::max(0.f, 1 - 4 * t * t))) / 2;
        return (std::sqrt(std::max(0.f, 1 - (-2 * t + 2) * (-2 * t + 2))) + 1) / 2;
    case Ease::InBack:
        // Falls below 0 before it rises: t = 0.5 gives about -0.088. Code that uses the result
        // must accept values outside 0 to 1.
        return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
        float s = kBack * 1.525f;
        if (t < 0.5f) return (4 * t * t * ((s + 1) * 2 * t - s)) / 2;
        float u = 2 * t - 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InElastic:
        if (t == 0 || t == 1) return t;
        return -std::pow(2.f, 10 * (t - 1)) * std::sin((t - 1.075f) * 2 * kPi / 0.3f);
    case Ease::OutElastic:
        if (t == 0 || t == 1) return t;
        // A sine of period 0.3 dying away around 1. At t = 0.15 the sine is 1 and the result about
        // 1.35, the highest overshoot region of the curve.
        return std::pow(2.f, -10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f) + 1;
    case Ease::InOutElastic: {
        if (t == 0 || t == 1) return t;
        // u runs from -1 to 1, so each half gets its own branch, and both meet at 0.5 when u is 0.
        float p = 0.45f, s = p / 4, u = 2 * t - 1;
        if (u < 0) return -0.5f * std::pow(2.f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
        return std::pow(2.f, -10 * u) * std::sin((u - s) * 2 * kPi / p) * 0.5f + 1;
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half squeezes a full bounce into half the time and height: t = 0.25 gives (1 -
        // OutBounce(0.5)) / 2, about 0.117.
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator, which then acts as linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact, including case.
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

// Unchecked index: ease must be one of the enumerators. The text is static, so the caller never
// frees it.
const char* EaseName(Ease ease) { return kNames[static_cast<int>(ease)]; }
