// An axis-aligned box, for mesh extents, culling and picking. Empty until something is added to it.
#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace engine {

// Grows a box from points by keeping the smallest and largest value on each axis. It starts
// inverted, min at the largest float and max at the lowest, so the first point becomes both
// corners and Empty need only compare x. Adding or expanding by an empty box must be skipped, or
// those extreme values would stretch the result.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return Bounds{center - size * 0.5f, center + size * 0.5f};
    }
    bool Empty() const { return min.x > max.x; }
    // For an empty box the two extremes cancel, giving the origin.
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return Empty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 Extents() const { return Size() * 0.5f; }
    void Encapsulate(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        if (!other.Empty()) {
            Encapsulate(other.min);
            Encapsulate(other.max);
        }
    }
    void Expand(float amount) {
        if (!Empty()) {
            min -= glm::vec3(amount);
            max += glm::vec3(amount);
        }
    }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // The box around this one after `matrix` (rotations grow it).
    Bounds Transformed(const glm::mat4& matrix) const {
        Bounds out;
        if (Empty()) {
            return out;
        }
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the corner: 5 takes max.x, min.y and max.z. A rotation can make
            // any of the eight outermost.
            glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
            out.Encapsulate(glm::vec3(matrix * glm::vec4(corner, 1.0f)));
        }
        return out;
    }
};

} // namespace engine
