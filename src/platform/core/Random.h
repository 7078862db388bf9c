#pragma once
#include <cstdint>
#include <random>

// Seedable random numbers; the headless host seeds it so runs repeat exactly.
class Random {
public:
    // Re-seeds the generator.
    void Seed(uint32_t seed) { engine_.seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
    }
    // Float in [0, 1].
    float Value() { return Range(0.f, 1.f); }

private:
    std::mt19937 engine_{12345u};
};
