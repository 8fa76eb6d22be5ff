// Constant spinning on game time: every frame the object turns about its own axes by
// axis x speed x frame time x 50 degrees, so it stops while the game is frozen. AutoRotateSpinner is the same
// on real time (a busy indicator that keeps turning over a frozen game).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace game {

class AutoRotate : public engine::Component {
public:
    static constexpr float DEGREES_PER_UNIT = 50.0f;

    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float speed = 1.0f;

    void ChangeAxis(const glm::vec3& value) { axis = value; }
    void OnUpdate() override;

    // Turns `transform` about its own axes by axis x speed x seconds x 50 degrees.
    static void Turn(engine::Transform& transform, const glm::vec3& axis, float speed, float seconds);
};

} // namespace game
