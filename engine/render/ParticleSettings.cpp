/*
 * Evaluates particle curves by clamping the time to 0..1 and blending between neighbouring keys.
 */
#include "engine/render/ParticleSettings.h"

#include <algorithm>

namespace engine {
namespace {

// Keys must be non-empty and sorted by time; beyond either end the end key's value holds. With
// keys (0, 1) and (0.5, 3), t = 0.25 gives 2.
template <class Key, class Value> Value Sample(const std::vector<Key>& keys, float t, Value Key::*field) {
    if (t <= keys.front().time) {
        return keys.front().*field;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // Keys at practically the same time form a step; taking 1 avoids a division by zero.
            float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].*field + (keys[i].*field - keys[i - 1].*field) * f;
        }
    }
    return keys.back().*field;
}

} // namespace

float ParticleSettings::Evaluate(const std::vector<ParticleFloatKey>& keys, float t, float fallback) {
    return keys.empty() ? fallback : Sample(keys, std::clamp(t, 0.0f, 1.0f), &ParticleFloatKey::value);
}

glm::vec4 ParticleSettings::Evaluate(const std::vector<ParticleColorKey>& keys, float t) {
    return keys.empty() ? glm::vec4(1.0f) : Sample(keys, std::clamp(t, 0.0f, 1.0f), &ParticleColorKey::color);
}

} // namespace engine
