/*
 * Builds the frame's rotation from Euler degrees and multiplies it on the right of the local
 * rotation, which makes the turn follow the object's own axes.
 */
#include "game/ui/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void AutoRotate::OnUpdate() {
    Turn(GetTransform(), axis, speed, engine::Time::DeltaTime());
}

void AutoRotate::Turn(engine::Transform& transform, const glm::vec3& axis, float speed, float seconds) {
    glm::vec3 degrees = axis * speed * seconds * DEGREES_PER_UNIT;
    // A zero turn, as on a frozen frame, leaves the transform unwritten. Axis (0, 1, 0) at speed 1
    // over 0.02 s gives 1 degree.
    if (degrees != glm::vec3(0.0f)) {
        transform.SetLocalRotation(transform.LocalRotation() * engine::Transform::FromEuler(degrees));
    }
}

} // namespace game
