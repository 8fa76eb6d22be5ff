/*
 * Recolours the direct children each frame with a wave driven by game time, writing to each
 * renderer's material.
 */
#include "game/ui/PipelineColorChanger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderable.h"
#include "game/ui/AnimatingColorChanger.h"

namespace game {

void PipelineColorChanger::OnUpdate() {
    double time = engine::Time::GameTime();
    for (size_t i = 0; i < Owner().ChildCount(); ++i) {
        engine::GameObject* block = Owner().Child(i);
        // Overwritten on each pass, so after the loop it holds the last child.
        choosenChild = block;
        glm::vec4 color = AnimatingColorChanger::Wave(*block, time, verticalMultiplier, movementSpeed,
                                                      StartColor, EndColor);
        // Children without a renderer or a material are skipped, so GetMaterial has one to return.
        if (auto* renderer = block->GetComponent<engine::Renderable>();
            renderer != nullptr && renderer->MaterialCount() > 0) {
            renderer->GetMaterial().SetColor(color);
        }
    }
}

} // namespace game
