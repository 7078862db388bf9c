#pragma once
#include "platform/core/Math.h"

// Easing functions of the form (start, end, value) → float, value being the progress 0 … 1.
// Values outside 0 … 1 are used unchanged except where a function clamps them.
struct EasingUtil {
    using EasingMethod = float (*)(float start, float end, float value);

    static float linear(float start, float end, float value);
    static float clerp(float start, float end, float value);
    static float spring(float start, float end, float value);
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInOutQuad(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInQuart(float start, float end, float value);
    static float easeOutQuart(float start, float end, float value);
    static float easeInOutQuart(float start, float end, float value);
    static float easeInQuint(float start, float end, float value);
    static float easeOutQuint(float start, float end, float value);
    static float easeInOutQuint(float start, float end, float value);
    static float easeInSine(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInOutSine(float start, float end, float value);
    static float easeInExpo(float start, float end, float value);
    static float easeOutExpo(float start, float end, float value);
    static float easeInOutExpo(float start, float end, float value);
    static float easeInCirc(float start, float end, float value);
    static float easeOutCirc(float start, float end, float value);
    static float easeInOutCirc(float start, float end, float value);
    static float bounce(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeInOutBack(float start, float end, float value);
    static float punch(float amplitude, float value);
    static float elastic(float start, float end, float value);
    static float smoothstep(float from, float to, float t);

    // The method applied to each component with the same value.
    static Vec2 EaseVector2(EasingMethod method, Vec2 start, Vec2 end, float value);
    static Vec3 EaseVector3(EasingMethod method, Vec3 start, Vec3 end, float value);
    // The method applied to red, green and blue; alpha too when isAlpha, else alpha is 0.
    static Color EaseColor(EasingMethod method, Color start, Color end, float t, bool isAlpha);
};
