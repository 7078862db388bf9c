#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// A small random source whose sequence is the same on every compiler and library (xoshiro256**), so a
// seed always regenerates the same content.
class DeterministicRng {
public:
    // Seeds the state from one number through splitmix64.
    explicit DeterministicRng(uint64_t seed) {
        for (uint64_t& word : state_) {
            seed += 0x9E3779B97F4A7C15ULL;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    // The next 64 random bits.
    uint64_t Next() {
        const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    // A number in [0, n); n must be positive.
    uint64_t Below(uint64_t n) {
        const uint64_t limit = ~0ULL - (~0ULL % n);
        uint64_t x = Next();
        while (x >= limit)
            x = Next();
        return x % n;
    }

    // A number in [lo, hi]; hi must not be below lo.
    int32_t Range(int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(Below(static_cast<uint64_t>(hi - lo) + 1));
    }

    // Puts the items in a random order.
    template <typename T> void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[Below(i)]);
    }

    // The value of one of `options` (value, weight), chosen with a chance in proportion to its weight;
    // `total` is the sum of the weights and `options` must not be empty.
    int32_t Weighted(const std::vector<std::pair<int32_t, double>>& options, double total) {
        double pick = double(Below(1'000'000)) / 1'000'000.0 * total;
        for (const auto& [value, weight] : options) {
            if (pick < weight) return value;
            pick -= weight;
        }
        return options.back().first;
    }

    // Mixes numbers into one seed, so each language and stage gets a stream of its own.
    static uint64_t Mix(uint64_t a, uint64_t b) {
        uint64_t z = a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        return z ^ (z >> 31);
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t state_[4] = {};
};
