/*
 * Keeps one process-wide generator and shapes its 64-bit output into floats and bounded integers.
 * All draws advance the same state, so the order of calls decides what each one gets, and
 * reseeding replays the sequence from its start.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

// splitmix64 to spread the seed, then xoshiro256**: small, fast and the same on every platform.
struct Generator {
    uint64_t s[4];
    uint64_t seed;

    void Seed(uint64_t value) {
        seed = value;
        uint64_t x = value;
        for (auto& word : s) {
            x += 0x9e3779b97f4a7c15ULL;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    uint64_t Next() {
        uint64_t result = Rotl(s[1] * 5, 7) * 9;
        // Saved before s[1] is changed below; the order of these steps defines the sequence.
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& Gen() {
    // Seeded from the clock on first use, so runs differ until Seed is called.
    static Generator generator = [] {
        Generator g{};
        g.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return g;
    }();
    return generator;
}

} // namespace

void Random::Seed(uint64_t seed) {
    Gen().Seed(seed);
}
uint64_t Random::CurrentSeed() {
    return Gen().seed;
}
uint64_t Random::Next() {
    return Gen().Next();
}

float Random::Value() {
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); // 24 bits: never reaches 1
}

// Range(2, 5) has a span of 3, so a draw of 7 leaves remainder 1 and returns 3.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened to 64 bits because the distance between two ints can exceed the int range.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = Next();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f); // [0, 1] with both ends reachable
    return minInclusive + (maxInclusive - minInclusive) * t;
}

} // namespace engine
