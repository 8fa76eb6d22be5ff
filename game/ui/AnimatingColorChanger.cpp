/*
 * Moves each child block along a sine wave and tints it by its height, one override per renderer.
 * OnUpdate passes the same time to each block, so their phases differ only through their x
 * positions. Blocks without a Renderable still move but get no colour.
 */
#include "game/ui/AnimatingColorChanger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderable.h"

#include <cmath>

namespace game {

glm::vec4 AnimatingColorChanger::Wave(engine::GameObject& block, double time, float verticalMultiplier,
                                      float movementSpeed, const glm::vec4& start, const glm::vec4& end) {
    engine::Transform& transform = block.GetTransform();
    glm::vec3 position = transform.Position();
    float y = verticalMultiplier * static_cast<float>(std::sin(movementSpeed * (time + position.x / 100.0)));
    transform.SetPosition({position.x, y, position.z});
    float height = transform.Position().y;
    // The height is scaled back to -1..1 and goes through sin again, so t runs from about 0.08 to
    // 0.92 and neither end colour is fully reached. At height 0, t is 0.5, the even mix.
    float t = glm::clamp(std::sin(height / verticalMultiplier) * 0.5f + 0.5f, 0.0f, 1.0f);
    return start + (end - start) * t;
}

void AnimatingColorChanger::OnUpdate() {
    double time = engine::Time::GameTime();
    for (size_t i = 0; i < Owner().ChildCount(); ++i) {
        engine::GameObject* block = Owner().Child(i);
        choosenChild = block;
        glm::vec4 color = Wave(*block, time, verticalMultiplier, movementSpeed, StartColor, EndColor);
        if (auto* renderer = block->GetComponent<engine::Renderable>()) {
            _propBlock.SetColor("_Color", color);
            // One block object serves all children, so "_Color" is rewritten before each
            // hand-over.
            renderer->SetPropertyBlock(_propBlock);
        }
    }
}

} // namespace game
