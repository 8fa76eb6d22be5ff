/*
 * Makes a copy of a sound at another speed by stepping through its frames at the pitch's rate and
 * blending the two nearest ones. PitchKey() sets the precision for both the cache and the step.
 */
#include "engine/audio/PitchResampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Gives hundredths after clamping: 1.204 becomes 120, 0 becomes 10 and 9 becomes 400.
int PitchResampler::PitchKey(float pitch) {
    return static_cast<int>(std::lround(std::clamp(pitch, MIN_PITCH, MAX_PITCH) * 100.0f));
}

std::vector<int16_t> PitchResampler::Resample(std::span<const int16_t> samples, int channels, float pitch) {
    if (channels <= 0 || samples.size() < static_cast<size_t>(channels)) {
        return {};
    }
    // The rounded key sets the step, so pitches that share a key give identical copies.
    double step = PitchKey(pitch) / 100.0;
    size_t frames = samples.size() / static_cast<size_t>(channels);
    // Output frame i reads the source at i * step; the last one is the last source frame or just before it.
    auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step + 1e-9)) + 1;
    std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
    for (size_t i = 0; i < outFrames; ++i) {
        double at = static_cast<double>(i) * step;
        // Five frames at pitch 1.5 give three, read at 0, 1.5 and 3; the second is halfway between
        // frames 1 and 2.
        auto first = std::min(static_cast<size_t>(at), frames - 1);
        size_t second = std::min(first + 1, frames - 1);
        double blend = at - static_cast<double>(first);
        for (int c = 0; c < channels; ++c) {
            double a = samples[first * channels + c];
            double b = samples[second * channels + c];
            double value = std::round(a + (b - a) * blend);
            out[i * channels + c] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
        }
    }
    return out;
}

} // namespace engine
