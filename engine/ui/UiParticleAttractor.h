// Pulls the particles of UI particle systems to its own position (its RectTransform's pivot, e.g. the gem
// counter's icon) and raises OnAttracted once for every particle that arrives, which then disappears. A
// particle starts homing between `Delay` and `Delay + DelaySpread` seconds after its birth (each its own
// share) and takes `Duration` seconds to arrive, curving out along its own velocity first, so a burst of gems
// fans out and then streams in one by one. Systems may sit in another canvas: positions go through the world
// (screen pixels for screen-space canvases).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine {

class UiParticleSystem;

class UiParticleAttractor : public Component {
public:
    void AddSystem(UiParticleSystem& system);
    void RemoveSystem(UiParticleSystem& system);

    float Delay() const { return delay; }
    void SetDelay(float seconds) { delay = seconds; }
    float DelaySpread() const { return delaySpread; }
    void SetDelaySpread(float seconds) { delaySpread = seconds; }
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }

    UiEvent<>& OnAttracted() { return onAttracted; }
    // Particles that arrived so far.
    int ArrivedCount() const { return arrived; }

    // Runs after the systems moved their particles (late update), so arrivals land in the frame they happen.
    void OnLateUpdate() override;
    // The pull moves particles, and the systems ask for frames while they have any.
    void DemandFrames(FrameDemand&) const override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void Announce(bool present);

    std::vector<Handle<UiParticleSystem>> systems;
    float delay = 0.35f;
    float delaySpread = 0.4f;
    float duration = 0.7f;
    int arrived = 0;
    UiEvent<> onAttracted;
};

} // namespace engine
