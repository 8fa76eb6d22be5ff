/*
 * Takes over the particles of its registered systems once their wait is over, moves them along a
 * curve to a target and raises an event for each arrival. It announces itself to the systems only
 * while active and enabled, because a system stops removing particles by age as long as it has an
 * attractor. Systems are held through handles that are checked before use. Each late update moves
 * and removes particles first and raises the events last.
 */
#include "engine/ui/UiParticleAttractor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiParticleAttractor::AddSystem(UiParticleSystem& system) {
    // A system listed twice would have its particles advanced twice per frame, so a repeat is
    // ignored.
    for (const auto& handle : systems) {
        if (handle.Get() == &system) {
            return;
        }
    }
    systems.emplace_back(&system);
    if (IsActiveAndEnabled()) {
        system.AddAttractor(this);
    }
}

void UiParticleAttractor::RemoveSystem(UiParticleSystem& system) {
    // Lets go of the particles in flight before the handle is dropped. The erase below also clears
    // out handles that no longer lead to a system.
    system.RemoveAttractor(this);
    std::erase_if(systems, [&](const Handle<UiParticleSystem>& h) { return !h || h.Get() == &system; });
}

void UiParticleAttractor::Announce(bool present) {
    for (const auto& handle : systems) {
        if (UiParticleSystem* system = handle.Get()) {
            if (present) {
                system->AddAttractor(this);
            } else {
                system->RemoveAttractor(this);
            }
        }
    }
}

void UiParticleAttractor::OnEnable() {
    Announce(true);
}
void UiParticleAttractor::OnDisable() {
    Announce(false);
}

void UiParticleAttractor::OnLateUpdate() {
    const auto* own = Owner().GetComponent<RectTransform>();
    glm::vec3 targetWorld = own != nullptr ? own->WorldPivot() : GetTransform().Position();
    int arrivals = 0;
    for (const auto& handle : systems) {
        UiParticleSystem* system = handle.Get();
        if (system == nullptr) {
            continue;
        }
        RectTransform& rect = system->GetRectTransform();
        glm::mat4 toWorld = rect.LocalToWorld();
        // An element scaled to zero has no inverse matrix. Its particles are left alone for this
        // frame, and their flight time stands still.
        if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
            continue;
        }
        glm::vec2 target = glm::vec2(glm::inverse(toWorld) * glm::vec4(targetWorld, 1.0f));
        float dt = system->FrameTime();
        auto& particles = system->Particles();
        for (auto& p : particles) {
            // With the default delay of 0.35 and spread of 0.4, a particle with lag 0.5 is taken
            // at age 0.35 + 0.2 = 0.55. One already held by another attractor is not taken.
            if (p.attractor == nullptr && p.age >= delay + p.lag * delaySpread) {
                p.attractor = this;
                p.attractFrom = p.position;
                p.attractVelocity = p.velocity;
                p.attractAge = 0.0f;
            } else if (p.attractor == this) {
                p.attractAge += dt;
            }
            if (p.attractor != this) {
                continue;
            }
            // A quadratic curve: out along the particle's own motion first, then in to the target, speeding
            // up.
            float t = duration > 0.0f ? std::clamp(p.attractAge / duration, 0.0f, 1.0f) : 1.0f;
            // With a duration of 0.7 and a speed of 400, the control point lies 400 * 0.175 = 70
            // units out, and the particle sets off at half its old speed. The target is worked out
            // anew each frame, so the path bends after a moving one.
            glm::vec2 control = p.attractFrom + p.attractVelocity * (duration * 0.25f);
            float u = 1.0f - t;
            p.position = u * u * p.attractFrom + 2.0f * u * t * control + t * t * target;
        }
        size_t before = particles.size();
        std::erase_if(particles, [this](const UiParticle& p) {
            return p.attractor == this && (duration <= 0.0f || p.attractAge >= duration);
        });
        arrivals += static_cast<int>(before - particles.size());
    }
    // Listeners run after the loops, so they may change the systems or their particles without
    // breaking an iteration. The handle ends the loop if a listener destroys this component, and
    // `arrived` is raised first so that a listener reads a count that includes its own arrival.
    Handle<UiParticleAttractor> self(this);
    for (int i = 0; i < arrivals && self; ++i) {
        ++arrived;
        onAttracted.Invoke();
    }
}

} // namespace engine
