// Pitch for a mixer that has none: a sound is resampled once per pitch it is asked for, and the faster
// (higher, shorter) or slower (lower, longer) copy is played instead, the way a tape played at another speed
// sounds. Linear interpolation between neighbouring frames: cheap, and clean enough for short effects.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PitchResampler {
public:
    // Pitches outside this range are clamped: a pitch of 0 would never end.
    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 4.0f;

    // `samples` holds interleaved frames of `channels` samples each; the result has the same layout.
    static std::vector<int16_t> Resample(std::span<const int16_t> samples, int channels, float pitch);
    // Cache key of a pitch: pitches closer than 0.01 share their copy.
    static int PitchKey(float pitch);
};

} // namespace engine
