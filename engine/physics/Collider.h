// A box that rays can hit, so the pointer can touch things in the 3D scene (the answer areas on the floor).
// The box is given in the object's local space (centre and size) and follows its Transform; a size of 0 on
// one axis makes a flat plane. Colliders register with the world's Physics while they are enabled and active.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <glm/glm.hpp>

namespace engine {

class Collider final : public Component {
public:
    glm::vec3 Center() const { return center; }
    void SetCenter(const glm::vec3& value) { center = value; }
    glm::vec3 Size() const { return size; }
    void SetSize(const glm::vec3& value) { size = value; }

    // Distance along the ray to where it enters the box; false when it misses (or the box is behind the
    // origin).
    bool Raycast(const Ray& ray, float& distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool registered = false;
};

} // namespace engine
