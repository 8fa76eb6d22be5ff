// Constant spinning on real time: AutoRotate's turn (axis x speed x frame time x 50 degrees about the
// object's own axes) with the unscaled frame time, so it keeps turning while the game is frozen (the busy
// indicator of an alert, a popup over a lost connection).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class AutoRotateSpinner : public engine::Component {
public:
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float speed = 1.0f;

    void ChangeAxis(const glm::vec3& value) { axis = value; }
    void OnUpdate() override;
};

} // namespace game
