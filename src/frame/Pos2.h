#pragma once
#include <cstdint>

// An integer pair with component-wise arithmetic (grid positions).
struct Pos2 {
    int32_t x = 0, y = 0;
    constexpr Pos2 operator+(Pos2 o) const { return {x + o.x, y + o.y}; }
    constexpr Pos2 operator-(Pos2 o) const { return {x - o.x, y - o.y}; }
    constexpr Pos2 operator*(Pos2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Pos2&) const = default;
};
