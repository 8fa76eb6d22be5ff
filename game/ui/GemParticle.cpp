/*
 * Steers copies of a burst's particles to a point while a routine sends the haptic pulses. OnStart
 * finds the system and starts the routine, which waits, copies the live particles and raises
 * `captured`; until then OnUpdate returns at once. From there both run side by side: the routine
 * counts pulses by particleCount, and OnUpdate moves the copies and hands them back.
 */
#include "game/ui/GemParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace game {

// The turn is about the origin of the space, so the path depends on where that lies. From (2, 0,
// 0) to (0, 4, 0) at t 0.5 the direction is at 45 degrees and the length 3, about (2.12, 2.12, 0).
glm::vec3 GemParticle::Slerp(const glm::vec3& from, const glm::vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float fromLength = glm::length(from);
    float toLength = glm::length(to);
    // A vector of no length has no direction to turn and would divide by zero, so the points are
    // blended in a straight line.
    if (fromLength < 1e-6f || toLength < 1e-6f) {
        return from + (to - from) * t;
    }
    glm::vec3 a = from / fromLength;
    glm::vec3 b = to / toLength;
    float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    glm::vec3 direction;
    if (angle < 1e-4f) {
        direction = glm::normalize(a + (b - a) * t);
    } else {
        // Turn in the plane of a and b; opposite vectors turn about any perpendicular.
        glm::vec3 axisPart = b - a * cosine;
        if (glm::length(axisPart) < 1e-6f) {
            // The x axis serves unless `a` lies close to it, where the cross product would be
            // almost zero; then the y axis is used.
            axisPart =
                glm::abs(a.x) < 0.9f ? glm::cross(a, glm::vec3(1, 0, 0)) : glm::cross(a, glm::vec3(0, 1, 0));
        }
        axisPart = glm::normalize(axisPart);
        direction = a * std::cos(angle * t) + axisPart * std::sin(angle * t);
    }
    return direction * (fromLength + (toLength - fromLength) * t);
}

void GemParticle::OnStart() {
    if (!particleSystem) {
        particleSystem = Owner().GetComponent<engine::ParticleSystem>();
    }
    StartRoutine(CaptureAndPulse());
}

engine::Routine GemParticle::CaptureAndPulse() {
    co_await engine::WaitSeconds{CAPTURE_DELAY};
    if (!particleSystem) {
        co_return;
    }
    particles = particleSystem->Particles();
    particles.reserve(static_cast<size_t>(std::max(particleSystem->Settings().maxParticles, 0)));
    particleCount = static_cast<int>(particles.size());
    birthTime = engine::Time::GameTime();
    // Raised before the pulses, so steering does not wait for them: 20 gems take a full second to
    // pulse.
    captured = true;
    for (int i = 0; i < particleCount; ++i) {
        co_await engine::WaitSeconds{PULSE_INTERVAL};
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->Vibrate(VibrationType::Light);
        }
    }
}

void GemParticle::OnUpdate() {
    if (!captured || particleCount < MIN_STEERED || !particleSystem) {
        return;
    }
    float dt = engine::Time::DeltaTime();
    // The particles live in the emitter's space or the world; the target is a world point.
    glm::vec3 goal = target;
    if (particleSystem->Settings().space == engine::ParticleSpace::Local) {
        goal = particleSystem->GetTransform().InverseTransformPoint(target);
    }
    bool shrinking = engine::Time::GameTime() - birthTime > SHRINK_AFTER;
    // A frame of 1/60 s takes a fifth off the size. The clamp keeps a frame longer than 1/12 s
    // from making it negative.
    float shrink = std::clamp(dt * SHRINK, 0.0f, 1.0f);
    for (engine::Particle& particle : particles) {
        // The pull is a share of the way left, about 0.083 at 1/60 s, so gems slow down as they
        // near the goal.
        particle.position = Slerp(particle.position, goal, dt * PULL);
        if (shrinking) {
            particle.startSize += (0.0f - particle.startSize) * shrink;
            particle.size += (0.0f - particle.size) * shrink;
        }
    }
    particleSystem->SetParticles(particles);
}

} // namespace game
