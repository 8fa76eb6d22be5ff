// A one-shot effect that the match spawns where something happens (the smash under the press, the splash at
// the end of a fall, the revive cloud, confetti): particles, optionally a piece of a model that plays a clip
// (the answer pad's splash crown). Spawn makes new objects that remove themselves; the template itself is a
// value and owns nothing in the scene.
#pragma once

#include "engine/render/ParticleSettings.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Model;
} // namespace engine

namespace game {

struct EffectTemplate {
    std::string name = "Effect";
    std::vector<engine::ParticleSettings> particles;
    // The emitters' own turn within the effect, Euler degrees (-90 about x: emitters that spray along +Z
    // spray upward, circles lie flat on the floor).
    glm::vec3 particleTilt{0.0f};
    // Shown with the particles: the model, or only its root's child `modelPart`, playing `clip` once.
    std::shared_ptr<const engine::Model> model;
    std::string modelPart;
    std::string clip;
    // Seconds until the model piece is removed (particles remove themselves when their last one dies).
    float lifetime = 2.0f;

    bool IsEmpty() const { return particles.empty() && model == nullptr; }
    // Plays the effect at a world pose; returns the model piece's root, or null when there is none.
    engine::GameObject* Spawn(const glm::vec3& position,
                              const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) const;
};

} // namespace game
