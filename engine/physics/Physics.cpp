/*
 * Finds the nearest hit by asking each listed collider in turn, with no spatial structure, so the
 * cost grows with their number. The list holds plain pointers that it does not own.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    if (!World::HasCurrent()) {
        return std::nullopt;
    }
    std::optional<RaycastHit> best;
    for (Collider* collider : World::Current().Service<Physics>().colliders) {
        if (!collider->IsActiveAndEnabled() || collider->IsDestroying()) {
            continue;
        }
        float distance = 0.0f;
        // A hit at exactly `maxDistance` counts; of two equally distant colliders, the one added
        // first wins.
        if (collider->Raycast(ray, distance) && distance <= maxDistance &&
            (!best || distance < best->distance)) {
            best = RaycastHit{collider, distance, ray.GetPoint(distance)};
        }
    }
    return best;
}

void Physics::Add(Collider& collider) {
    colliders.push_back(&collider);
}

void Physics::Remove(Collider& collider) {
    std::erase(colliders, &collider);
}

} // namespace engine
