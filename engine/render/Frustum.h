// The six planes of a camera's view volume, taken from its view-projection matrix, for culling boxes.
#pragma once

#include "engine/render/Bounds.h"

#include <glm/glm.hpp>

namespace engine {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        glm::mat4 m = glm::transpose(viewProjection);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
    }

    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const {
        for (const glm::vec4& plane : planes) {
            glm::vec3 normal(plane);
            glm::vec3 farthest(plane.x >= 0.0f ? box.max.x : box.min.x,
                               plane.y >= 0.0f ? box.max.y : box.min.y,
                               plane.z >= 0.0f ? box.max.z : box.min.z);
            if (glm::dot(normal, farthest) + plane.w < 0.0f) {
                return false;
            }
        }
        return true;
    }

private:
    glm::vec4 planes[6];
};

} // namespace engine
