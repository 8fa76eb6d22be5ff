// A half-line from a point in a direction (unit length), for picking things under the pointer: cameras make
// them, physics and the UI test them. Plain math, so it lives at the bottom of the engine.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
