// The world's colliders and ray picking against them. Owned by the World (World::Service<Physics>());
// colliders add and remove themselves.
#pragma once

#include "engine/core/Ray.h"
#include "engine/core/WorldService.h"

#include <optional>
#include <vector>

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

class Physics final : public WorldService {
public:
    // The nearest collider of the current world that the ray hits within `maxDistance`.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1.0e6f);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    const std::vector<Collider*>& Colliders() const { return colliders; }

private:
    std::vector<Collider*> colliders;
};

} // namespace engine
