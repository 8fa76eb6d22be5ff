// Particles drawn inside a canvas (the gems that burst from a reward and fly to the gem counter). Emit(n)
// spawns n particles at the element's pivot, spread over a circle, flying out in a cone at a random speed;
// they slow down with drag, fall with gravity, spin, and fade and shrink at the end of their life. Each is
// drawn as the sprite (or a plain square) tinted by the start colour and the graphic's colour. While an
// attractor (UiParticleAttractor) pulls this system, its particles do not die of age: each lives until the
// attractor brings it home, so every particle emitted arrives exactly once. Positions are in this element's
// local space. Game time unless UseRealTime.
#pragma once

#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Sprite;
class UiParticleAttractor;

struct UiParticle {
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    float size = 40.0f;
    float rotation = 0.0f;        // degrees
    float angularVelocity = 0.0f; // degrees per second
    float age = 0.0f;
    float lifetime = 1.0f;
    glm::vec4 color{1.0f};
    float lag = 0.0f; // 0..1, picked at birth: how much later than the others an attractor takes it in
    // Set by the attractor that is bringing it in.
    const UiParticleAttractor* attractor = nullptr;
    glm::vec2 attractFrom{0.0f};
    glm::vec2 attractVelocity{0.0f};
    float attractAge = 0.0f;
};

class UiParticleSystem : public Graphic {
public:
    struct Settings {
        float minSpeed = 300.0f, maxSpeed = 700.0f; // canvas units per second
        float direction = 90.0f;                    // degrees; 90 is up
        float spread = 360.0f;                      // degrees of the cone
        float emitRadius = 20.0f;
        float minSize = 40.0f, maxSize = 64.0f;
        float minLifetime = 0.8f, maxLifetime = 1.4f;
        float maxSpin = 180.0f; // degrees per second either way
        glm::vec2 gravity{0.0f};
        float drag = 2.0f; // fraction of speed lost per second, roughly
        glm::vec4 startColor{1.0f};
        int maxParticles = 500;
    };

    UiParticleSystem();

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) {
        sprite = std::move(value);
        NoteVisualChange();
    }
    Settings& GetSettings() { return settings; }
    void SetSettings(const Settings& value) { settings = value; }
    bool UseRealTime() const { return realTime; }
    void SetUseRealTime(bool value) { realTime = value; }

    // Spawns up to `count` particles now (fewer when the system is full).
    int Emit(int count);
    void Clear() {
        particles.clear();
        NoteVisualChange();
    }
    size_t ParticleCount() const { return particles.size(); }
    std::vector<UiParticle>& Particles() { return particles; }
    // Seconds since the last update of this system, as it counts time.
    float FrameTime() const;

    // Attractors announce themselves while they pull this system.
    void AddAttractor(const UiParticleAttractor* attractor);
    void RemoveAttractor(const UiParticleAttractor* attractor);
    bool IsAttracted() const { return !attractors.empty(); }

    void OnUpdate() override;
    void DemandFrames(FrameDemand& demand) const override {
        if (!particles.empty()) {
            demand.Now("UI particles");
        }
    }
    void Populate(UiMesh& mesh) override;

private:
    std::shared_ptr<Sprite> sprite;
    Settings settings;
    bool realTime = false;
    std::vector<UiParticle> particles;
    std::vector<const UiParticleAttractor*> attractors;
};

} // namespace engine
