// Gems that burst in the interface and fly to the gem counter: Emit(amount) lets `amount` particles out over
// about half a second (at least one a frame) from `particleSystem`, and `attractor` pulls them home, running
// every subscribed OnAttract once per arrival. Each Emit subscribes the OnAttract set at that moment and
// nothing unsubscribes it, so a second Emit with another OnAttract runs both for each of its particles:
// callers count a label up by arrivals and rely on it (win screen, shop reward).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine {
class UiParticleAttractor;
class UiParticleSystem;
} // namespace engine

namespace game {

class ParticleAttractSystem : public engine::Component {
public:
    static constexpr float EMIT_DURATION = 0.5f;

    engine::Handle<engine::UiParticleAttractor> attractor;
    engine::Handle<engine::UiParticleSystem> particleSystem;
    std::function<void()> OnAttract;

    // Hooks the particle system to the attractor (the builder may have done it already).
    void OnCreate() override;
    void Emit(int amount);
    // Moves the attractor to a world point (screen pixels for a screen-space canvas).
    void SetTarget(const glm::vec3& target);

    // How many particles the spread gives a frame of `frameTime` seconds, with `remaining` still to come.
    static int PerFrame(float frameTime, int amount, int remaining);

private:
    engine::Routine EmitSpread(int amount);
};

} // namespace game
