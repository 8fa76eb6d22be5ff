// A particle effect on an object: emits, moves and draws particles as its ParticleSettings say. It plays on
// creation when the settings ask for it, runs on game time (or real time), and when a non-looping effect has
// emitted everything and its last particle died it stops; the stop action may then switch its object off or
// remove it, which is how one-shot effects clean up after themselves.
//
// Simulated in OnLateUpdate, after the frame's movement and tweens, so particles leave from where the emitter
// ended up; drawn as one streamed item per system (sorted back to front inside it for alpha-blended effects).
#pragma once

#include "engine/render/ParticleSettings.h"
#include "engine/render/Renderable.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;

struct Particle {
    glm::vec3 position{0.0f}; // in the emitter's space or the world, as the settings' space says
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f; // as last drawn: start size x size over life
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    glm::vec4 startColor{1.0f};
};

class ParticleSystem : public Renderable {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings);

    // A new object at `position` that plays `settings` (an effect template), under `parent` or at the root.
    static ParticleSystem& Instantiate(const ParticleSettings& settings, const glm::vec3& position,
                                       const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                       GameObject* parent = nullptr);
    // The soft round dot particles show when their settings name no texture.
    static const std::shared_ptr<Texture>& DefaultTexture();

    const ParticleSettings& Settings() const { return settings; }
    // Changing the settings of a playing system takes effect from the next frame.
    ParticleSettings& MutableSettings() { return settings; }

    void Play();
    // Stops emitting; the live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused = true; }
    void Clear() { particles.clear(); }
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the effect by `seconds` (what every frame does with its frame time).
    void Simulate(float seconds);

    bool IsPlaying() const { return playing && !paused; }
    bool IsEmitting() const;
    // Playing, or still showing particles.
    bool IsAlive() const { return IsPlaying() || !particles.empty(); }
    size_t ParticleCount() const { return particles.size(); }
    // Every particle emitted since the last Play.
    long long TotalEmitted() const { return totalEmitted; }
    float Time() const { return time; }

    const std::vector<Particle>& Particles() const { return particles; }
    // Replaces the live particles (effects that steer their particles read, change and write them back).
    void SetParticles(std::vector<Particle> replacement);

    void OnEnable() override;
    void OnLateUpdate() override;
    // Frames while it plays or has particles left.
    void DemandFrames(FrameDemand& demand) const override {
        if (IsAlive()) {
            demand.Now("particles");
        }
    }
    Bounds WorldBounds() const override { return bounds; }
    void CollectDraws(DrawList& out, const CameraView& view) override;
    void WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) override;

private:
    void EmitOne(const glm::mat4& emitterToWorld);
    void Finish();
    void UpdateBounds();
    float RandomValue();
    float RandomRange(const ParticleRange& range);
    glm::vec3 RandomUnitVector();

    ParticleSettings settings;
    std::vector<Particle> particles;
    std::vector<uint32_t> order; // draw order scratch
    std::vector<float> depths;
    Bounds bounds;
    float time = 0.0f;
    float delayLeft = 0.0f;
    float emitCarry = 0.0f;
    int loopIndex = 0;
    std::vector<int> burstFired; // repeats done per burst in this loop
    long long totalEmitted = 0;
    uint64_t randomState = 0;
    bool playing = false;
    bool paused = false;
    bool played = false;
};

} // namespace engine
