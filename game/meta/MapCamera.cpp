/*
 * Puts the camera at its goal at once when a target is set, then closes part of the remaining
 * distance in each late update.
 */
#include "game/meta/MapCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace game {

void MapCamera::SetTarget(engine::GameObject* newTarget) {
    target = newTarget;
    if (newTarget != nullptr) {
        GetTransform().SetPosition(newTarget->GetTransform().Position() + mainOffset);
    }
}

void MapCamera::OnLateUpdate() {
    if (!target) {
        return;
    }
    // The clamp keeps a long frame from overshooting: 0.1 s at 15 per second gives 1.5, cut to 1,
    // which lands on the goal.
    float t = std::clamp(engine::Time::DeltaTime() * (activeOffset != 0 ? 15.0f : 5.0f), 0.0f, 1.0f);
    glm::vec3 position = GetTransform().Position();
    GetTransform().SetPosition(position + (target->GetTransform().Position() + Offset() - position) * t);
}

} // namespace game
