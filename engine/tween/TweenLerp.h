// How a tween blends its start and end values for an eased progress t. The progress may leave [0, 1] (back
// and elastic curves overshoot), so blends extrapolate. The default works for every type with + - and * float
// (float, double, glm vectors and colours as glm::vec4); a value type that needs more specialises TweenLerp.
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

template <class T> struct TweenLerp {
    static T Blend(const T& from, const T& to, float t) { return from + (to - from) * t; }
};

// Integer values (a gem counter counting up) round to the nearest whole number on the way.
template <> struct TweenLerp<int> {
    static int Blend(int from, int to, float t) {
        return static_cast<int>(
            std::lround(static_cast<double>(from) + (static_cast<double>(to) - from) * t));
    }
};

// Rotations turn the short way round at constant angular speed.
template <> struct TweenLerp<glm::quat> {
    static glm::quat Blend(const glm::quat& from, const glm::quat& to, float t) {
        return glm::normalize(glm::slerp(from, to, t));
    }
};

} // namespace engine
