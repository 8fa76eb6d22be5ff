// The one random source of the game, seedable for tests and demos (--seed N). Not thread-safe: main thread
// only.
//   Value()              uniform float in [0, 1)
//   Range(int a, int b)  uniform integer in [a, b)   (b excluded; a when b <= a)
//   Range(float a, float b) uniform float in [a, b]  (both ends included)
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    static float Value();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // The raw 64-bit stream, for components that keep their own generator.
    static uint64_t Next();
};

} // namespace engine
