/*
 * Tests a world-space ray against the box by moving the ray into local space and clipping it
 * against the three pairs of faces. While enabled, the collider is listed in the world's Physics
 * by raw pointer, so it must leave that list before it dies; `registered` keeps the adding and
 * removing paired.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool Collider::Raycast(const Ray& ray, float& distance) const {
    const glm::mat4& toWorld = GetTransform().LocalToWorld();
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
        return false; // scaled to nothing
    }
    glm::mat4 toLocal = glm::inverse(toWorld);
    // The local direction is not normalised, so the ray parameter stays the world distance.
    glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    glm::vec3 low = center - glm::abs(size) * 0.5f;
    glm::vec3 high = center + glm::abs(size) * 0.5f;
    // Starting at 0 gives distance 0 when the ray begins inside the box, and rejects a box behind
    // it.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // The ray runs parallel to these two faces, so it can hit only if it starts between them.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        // Unit box scaled by 2, ray from z = -5 along +z: local origin -2.5, direction 0.5, t0 =
        // (-0.5 + 2.5) / 0.5 = 4, the world distance.
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    distance = enter;
    return true;
}

void Collider::OnEnable() {
    if (!registered) {
        Owner().GetWorld().Service<Physics>().Add(*this);
        registered = true;
    }
}

void Collider::OnDisable() {
    if (registered) {
        Owner().GetWorld().Service<Physics>().Remove(*this);
        registered = false;
    }
}

void Collider::OnDestroy() {
    OnDisable();
}

} // namespace engine
