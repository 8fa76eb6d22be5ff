/*
 * Advances an angle at a constant ground speed during the running part of a repeating phase, then
 * places the object on the circle. The same running flag goes to the animator found at start, so
 * legs and movement change together.
 */
#include "samples/SampleRunner.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace samples {

SampleRunner::SampleRunner(glm::vec3 middle, float r, float startAngle, float run, float stand)
    : center(middle), radius(r), angle(startAngle), runSeconds(run), standSeconds(stand) {}

void SampleRunner::OnStart() {
    animator = Owner().GetComponentInChildren<engine::Animator>();
}

void SampleRunner::OnUpdate() {
    float dt = engine::Time::DeltaTime();
    phase = std::fmod(phase + dt, runSeconds + standSeconds);
    bool running = phase < runSeconds;
    if (running) {
        // Speed over radius gives radians per second: on a radius of 2, 2.4 / 2 turns 1.2 a
        // second.
        angle += SPEED / radius * dt;
    }
    engine::Transform& transform = GetTransform();
    glm::vec3 position = center + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
    transform.SetPosition(position);
    // Facing along the circle, the way it goes.
    glm::vec3 ahead = center + glm::vec3(std::cos(angle + 0.1f), 0.0f, std::sin(angle + 0.1f)) * radius;
    transform.LookAt(ahead);
    if (engine::Animator* model = animator.Get()) {
        model->SetBool("Running", running);
    }
}

} // namespace samples
