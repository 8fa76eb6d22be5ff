// Sample behaviour: runs its object round a circle for a while, stands for a while, and again, facing the way
// it goes and telling the model's animator through the bool "Running".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
}

namespace samples {

class SampleRunner final : public engine::Component {
public:
    SampleRunner(glm::vec3 center, float radius, float startAngle, float runSeconds, float standSeconds);
    void OnStart() override;
    void OnUpdate() override;

private:
    static constexpr float SPEED = 2.4f; // units per second

    glm::vec3 center;
    float radius;
    float angle;
    float runSeconds;
    float standSeconds;
    float phase = 0.0f;
    engine::Handle<engine::Animator> animator;
};

} // namespace samples
