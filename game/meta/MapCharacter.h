// The player's character on the world map: Move(target) starts a 2-second walk at constant speed from where
// it stands to the target's x and z (its height kept), with the "Running" animation and a trail behind it.
// The returned timer tween completes as it arrives. Added to the character model at run time; the model and
// the trail (a child of it) belong to the map.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
class TrailRenderer;
} // namespace engine

namespace game {

class MapCharacter : public engine::Component {
public:
    static constexpr float WALK_SECONDS = 2.0f;

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::TrailRenderer> trail;
    glm::vec3 startPos{0.0f};
    glm::vec3 target{0.0f}; // zero: no walk under way
    float lerpTime = 0.0f;

    engine::Tween Move(const glm::vec3& to);
    bool Walking() const;

    void OnStart() override;
    void OnUpdate() override;
};

} // namespace game
