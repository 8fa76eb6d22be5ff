// Gems of a 3D particle burst that fly to a point: half a second after the object starts, the live particles
// are captured; each then gets a light haptic pulse, 0.05 s apart; and every frame, when at least 15 were
// captured, each is pulled along a spherical path towards `target` and, from half a second after the capture,
// shrinks away. With 14 or fewer the burst is left to itself (the pulses still come). The captured particles
// are written back every frame, so the system shows the steered copies.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

#include <glm/glm.hpp>
#include <vector>

namespace game {

class GemParticle : public engine::Component {
public:
    static constexpr float CAPTURE_DELAY = 0.5f;
    static constexpr float PULSE_INTERVAL = 0.05f;
    static constexpr int MIN_STEERED = 15;
    static constexpr float PULL = 5.0f;
    static constexpr float SHRINK_AFTER = 0.5f;
    static constexpr float SHRINK = 12.0f;

    // World position.
    glm::vec3 target{0.0f};
    engine::Handle<engine::ParticleSystem> particleSystem;
    std::vector<engine::Particle> particles;
    int particleCount = 0;
    double birthTime = 0.0;

    void OnStart() override;
    void OnUpdate() override;

    // Unity-style spherical interpolation of two points as vectors: direction turned, length blended.
    static glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t);

private:
    engine::Routine CaptureAndPulse();
    bool captured = false;
};

} // namespace game
