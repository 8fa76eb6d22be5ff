// The colour wave of AnimatingColorChanger, applied through each block renderer's own material instance (each
// block gets a copy of the shared material on the first frame) instead of a property override.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace game {

class PipelineColorChanger : public engine::Component {
public:
    float verticalMultiplier = 3.0f;
    float movementSpeed = 5.0f;
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f};
    engine::Handle<engine::GameObject> choosenChild;

    void OnUpdate() override;
};

} // namespace game
