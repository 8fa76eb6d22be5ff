// A wave through a row of coloured blocks: every frame each child block rides a sine wave
// (y = verticalMultiplier x sin(movementSpeed x (time + x / 100)) at its own world x) and takes a colour
// between StartColor and EndColor by its height. The colour goes into a per-renderer property override
// ("_Color"), so the blocks keep sharing one material (and batch). PipelineColorChanger does the same through
// each block's own material instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace game {

class AnimatingColorChanger : public engine::Component {
public:
    float verticalMultiplier = 3.0f;
    float movementSpeed = 5.0f;
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f};
    engine::MaterialPropertyBlock _propBlock;
    engine::Handle<engine::GameObject> choosenChild;

    void OnUpdate() override;

    // Moves `block` onto the wave at `time` and returns its colour there.
    static glm::vec4 Wave(engine::GameObject& block, double time, float verticalMultiplier,
                          float movementSpeed, const glm::vec4& start, const glm::vec4& end);
};

} // namespace game
