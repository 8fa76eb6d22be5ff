#include "game/meta/LevelUpCelebration.h"

#include "engine/core/Transform.h"

namespace game {

void LevelUpCelebration::OnEnable() {
    Burst();
    Schedule(SECOND_BURST, [this] { Burst(); });
}

void LevelUpCelebration::Burst() const {
    const glm::vec3 centre = GetTransform().Position();
    for (float side : {-1.0f, 1.0f}) {
        // Tilted inwards, so both fountains fall over the character.
        confetti.Spawn(centre + glm::vec3(1.3f * side, 0.0f, 0.0f),
                       engine::Transform::FromEuler(glm::vec3(0.0f, 0.0f, 18.0f * side)));
    }
}

} // namespace game
