// The world map's follow camera: it eases towards its target's position plus an offset, closely (15 per
// second) on the moving offset during the walk and gently (5 per second) on the idle offset. It follows by
// handle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>

namespace game {

class MapCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    glm::vec3 mainOffset{0.0f, 41.0f, -29.0f};
    glm::vec3 movingOffset{0.0f, 57.0f, -40.0f};
    int activeOffset = 0;

    glm::vec3 Offset() const { return activeOffset != 0 ? movingOffset : mainOffset; }
    void SetTarget(engine::GameObject* newTarget);
    void SetOffset(bool isMoving) { activeOffset = isMoving ? 1 : 0; }

    void OnLateUpdate() override;
};

} // namespace game
