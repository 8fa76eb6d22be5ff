/*
 * Turns keyframes into a value at a given time, and keeps a clip's duration and event order in
 * step with its contents. Sample finds the two keys around the time, interpolates as the channel
 * asks and normalises rotations. It holds no state, so it can be called for any channel in any
 * order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// Rotations take slerp, which keeps an even turning speed between keys; the other paths are mixed
// per component.
glm::vec4 Blend(const AnimationChannel& channel, const glm::vec4& a, const glm::vec4& b, float t) {
    if (channel.path != AnimationPath::Rotation) {
        return a + (b - a) * t;
    }
    return AnimationClip::FromQuat(glm::slerp(AnimationClip::ToQuat(a), AnimationClip::ToQuat(b), t));
}

// A quaternion of almost no length has no direction to keep, so it becomes the identity instead of
// being divided by zero.
glm::vec4 Normalized(const AnimationChannel& channel, glm::vec4 value) {
    if (channel.path == AnimationPath::Rotation) {
        float length = glm::length(value);
        value = length > 1e-12f ? value / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return value;
}

} // namespace

glm::vec4 AnimationClip::Sample(const AnimationChannel& channel, float time) {
    const std::vector<float>& times = channel.times;
    bool cubic = channel.interpolation == Interpolation::CubicSpline;
    size_t stride = cubic ? 3 : 1;
    // Times without a full set of values are ignored: a cubic channel with 3 times and 8 values
    // has 2 usable keys.
    size_t keys = std::min(times.size(), channel.values.size() / stride);
    if (keys == 0) {
        // With no keys, the value is the one that changes nothing: identity rotation, scale 1 or
        // zero translation.
        return channel.path == AnimationPath::Rotation ? glm::vec4(0, 0, 0, 1)
               : channel.path == AnimationPath::Scale  ? glm::vec4(1, 1, 1, 0)
                                                       : glm::vec4(0.0f);
    }
    auto value = [&](size_t key) { return channel.values[key * stride + (cubic ? 1 : 0)]; };
    if (keys == 1 || time <= times.front()) {
        return Normalized(channel, value(0));
    }
    if (time >= times[keys - 1]) {
        return Normalized(channel, value(keys - 1));
    }
    // The key at or before `time`.
    size_t next = static_cast<size_t>(
        std::upper_bound(times.begin(), times.begin() + static_cast<long>(keys), time) - times.begin());
    // The early returns leave `time` between the first and last key, so `next` is at least 1. With
    // times 0, 1, 3 and time 2, next is 2, key is 1 and t is 0.5.
    size_t key = next - 1;
    float span = times[next] - times[key];
    float t = span > 0.0f ? (time - times[key]) / span : 0.0f;
    switch (channel.interpolation) {
    case Interpolation::Step:
        return Normalized(channel, value(key));
    case Interpolation::Linear:
        return Normalized(channel, Blend(channel, value(key), value(next), t));
    case Interpolation::CubicSpline: {
        const glm::vec4& p0 = channel.values[key * 3 + 1];
        // Tangents are per second while t runs from 0 to 1, so both are scaled by the span.
        const glm::vec4& m0 = channel.values[key * 3 + 2] * span; // out-tangent of the first key
        const glm::vec4& p1 = channel.values[next * 3 + 1];
        const glm::vec4& m1 = channel.values[next * 3 + 0] * span; // in-tangent of the second
        float t2 = t * t;
        float t3 = t2 * t;
        glm::vec4 result = (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (t3 - 2.0f * t2 + t) * m0 +
                           (-2.0f * t3 + 3.0f * t2) * p1 + (t3 - t2) * m1;
        return Normalized(channel, result);
    }
    }
    return value(key);
}

void AnimationClip::RecalculateDuration() {
    float longest = 0.0f;
    for (const AnimationChannel& channel : channels) {
        if (!channel.times.empty()) {
            longest = std::max(longest, channel.times.back());
        }
    }
    for (const AnimationEvent& event : events) {
        longest = std::max(longest, event.time);
    }
    // Only ever lengthens: a duration set to 2 stays 2 when the last key is at 1.5.
    duration = std::max(duration, longest);
}

// Stable, so events at the same time are called in the order they were added.
void AnimationClip::SortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

} // namespace engine
