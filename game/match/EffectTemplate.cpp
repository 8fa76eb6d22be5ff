/*
 * Turns an effect description into live scene objects: one particle system for each settings
 * entry, plus an optional model piece that plays a clip and is removed after its lifetime.
 */
#include "game/match/EffectTemplate.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"

namespace game {

engine::GameObject* EffectTemplate::Spawn(const glm::vec3& position, const glm::quat& rotation) const {
    for (const engine::ParticleSettings& settings : particles) {
        // The template is reused, so the stop action is changed on a copy. The tilt is multiplied
        // on the right, which applies it inside the effect's own rotation.
        engine::ParticleSettings copy = settings;
        copy.stopAction = engine::ParticleStopAction::Destroy;
        engine::ParticleSystem::Instantiate(copy, position,
                                            rotation * engine::Transform::FromEuler(particleTilt));
    }
    if (model == nullptr) {
        return nullptr;
    }
    engine::GameObject& root = model->Instantiate(position, rotation);
    root.SetName(name);
    if (!modelPart.empty()) {
        // Only the named piece stays; the rest of the model (the pools around the splash) is not part of it.
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            // The index moves on after a Destroy, so this relies on a destroyed child keeping its
            // place until the loop ends.
            engine::GameObject* child = root.Child(i);
            if (child->Name() != modelPart) {
                engine::Object::Destroy(child);
            }
        }
    }
    if (!clip.empty()) {
        if (auto* animator = root.GetComponent<engine::Animator>()) {
            animator->Play(clip);
        }
    }
    engine::Object::Destroy(&root, lifetime);
    return &root;
}

} // namespace game
