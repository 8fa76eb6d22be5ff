// Everything a particle effect is: how long it runs, what it emits (a steady rate and bursts), how particles
// start (lifetime, speed, size, rotation, colour, from which shape) and change over their life (gravity,
// drag, size and colour curves), where they live (the emitter's space or the world), what happens when it
// ends, and how they look. A ParticleSettings value is also the effect's template:
// ParticleSystem::Instantiate makes a new object that plays it (smash, splash, revive cloud, confetti).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Texture;

// A value drawn uniformly between min and max (both included) for each particle.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    ParticleRange() = default;
    ParticleRange(float both) : min(both), max(both) {}
    ParticleRange(float low, float high) : min(low), max(high) {}
};

struct ParticleBurst {
    float time = 0.0f; // seconds after the effect starts (each loop, when looping)
    int count = 10;
    int cycles = 1;         // how often it repeats
    float interval = 0.01f; // seconds between repeats
};

struct ParticleFloatKey {
    float time; // 0..1 of a particle's life
    float value;
};

struct ParticleColorKey {
    float time; // 0..1 of a particle's life
    glm::vec4 color;
};

enum class ParticleShape {
    Point,      // from the origin, in every direction
    Sphere,     // from inside a sphere, outwards
    Hemisphere, // the half towards +Z
    Cone,       // from a disc across +Z, opening by `angle` degrees
    Circle,     // from a ring in the XY plane, outwards in that plane
    Box         // from inside a box, along +Z
};
enum class ParticleSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleRenderMode {
    Billboard, // quads facing the camera
    Horizontal // quads lying flat in the world's XZ plane (ripples, rings on the ground)
};

struct ParticleSettings {
    std::string name = "Particles";
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    bool unscaledTime = false;

    ParticleRange startLifetime{1.0f};
    ParticleRange startSpeed{2.0f};
    ParticleRange startSize{0.2f};
    ParticleRange startRotation{0.0f};   // degrees
    ParticleRange angularVelocity{0.0f}; // degrees per second
    glm::vec4 startColorMin{1.0f};       // a random blend of the two, per particle
    glm::vec4 startColorMax{1.0f};
    float gravity = 0.0f; // multiples of 9.81 m/s^2, downwards in the world
    float drag = 0.0f;    // share of the speed lost per second

    ParticleSpace space = ParticleSpace::Local;
    int maxParticles = 200;
    float rateOverTime = 10.0f; // particles per second while the effect runs
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f;
    float radius = 0.5f;
    glm::vec3 boxSize{1.0f};

    std::vector<ParticleFloatKey> sizeOverLifetime;  // multiplies the start size; empty: 1
    std::vector<ParticleColorKey> colorOverLifetime; // multiplies the start colour; empty: white

    ParticleStopAction stopAction = ParticleStopAction::None;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<Texture> texture;          // null: a soft round dot
    std::string shader = "Particles/Additive"; // or "Particles/Alpha"
    std::shared_ptr<Material> material;        // replaces texture and shader when set
    uint64_t seed = 0;                         // 0: a new sequence for each system

    // The value of a curve at `t` (0..1), straight lines between keys; `fallback` when there are none.
    static float Evaluate(const std::vector<ParticleFloatKey>& keys, float t, float fallback = 1.0f);
    static glm::vec4 Evaluate(const std::vector<ParticleColorKey>& keys, float t);
};

} // namespace engine
