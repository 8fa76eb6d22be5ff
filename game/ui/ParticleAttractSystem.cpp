/*
 * Spreads a burst of particles over several frames and has the attractor report their arrivals to
 * a callback.
 */
#include "game/ui/ParticleAttractSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace game {

int ParticleAttractSystem::PerFrame(float frameTime, int amount, int remaining) {
    // At 1/60 s, 100 particles give floor(3.33) = 3 a frame, and 20 give floor(0.67) = 0, raised
    // to 1. That minimum keeps EmitSpread moving towards its end.
    int n = static_cast<int>(std::floor(frameTime / EMIT_DURATION * static_cast<float>(amount)));
    return std::max(1, std::min(n, remaining));
}

void ParticleAttractSystem::OnCreate() {
    if (attractor && particleSystem) {
        attractor->AddSystem(*particleSystem);
    }
}

void ParticleAttractSystem::Emit(int amount) {
    if (attractor) {
        // Copied, so assigning OnAttract later does not change what this burst calls.
        std::function<void()> listener = OnAttract;
        attractor->OnAttracted().AddListener([listener] {
            if (listener) {
                listener();
            }
        });
    }
    StartRoutine(EmitSpread(amount));
}

engine::Routine ParticleAttractSystem::EmitSpread(int amount) {
    int emitted = 0;
    // The handle is tested again after each wait, as the particle system may be gone by then.
    while (emitted < amount && particleSystem) {
        int n = PerFrame(engine::Time::DeltaTime(), amount, amount - emitted);
        particleSystem->Emit(n);
        emitted += n;
        if (emitted < amount) {
            co_await engine::NextFrame{};
        }
    }
}

void ParticleAttractSystem::SetTarget(const glm::vec3& target) {
    if (!attractor) {
        return;
    }
    // An interface object is placed by its pivot, others by their transform position.
    if (auto* rect = attractor->Owner().GetComponent<engine::RectTransform>()) {
        rect->SetWorldPivot(target);
    } else {
        attractor->GetTransform().SetPosition(target);
    }
}

} // namespace game
