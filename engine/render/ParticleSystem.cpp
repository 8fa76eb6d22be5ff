/*
 * Simulates particles on the CPU and writes them out as quads. Play resets the clock and the burst
 * counters; each late update then calls Simulate, which emits, moves and removes particles and
 * rebuilds the bounds. Drawing takes two steps: CollectDraws submits one item for the whole
 * system, and WriteStream fills in its quads. Positions are stored in the emitter's space or in
 * the world's, depending on the settings, so bounds and drawing convert them only in the local
 * case.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteMaterials.h"
#include "engine/render/StreamWriter.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;

// A SplitMix64 step: the state advances by a fixed odd amount and the result is a scrambled copy
// of it, so equal starting states give equal sequences.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Systems without a seed of their own still run the same way in every run of the game (tests, demos), and
// never draw from the game's random source, so an effect never changes what the bots choose.
uint64_t NextAutomaticSeed() {
    // Seeds are handed out in the order in which systems first need a random number, so a change
    // in that order changes how the effects look.
    static uint64_t counter = 0x5eed;
    return SplitMix(counter);
}

} // namespace

ParticleSystem::ParticleSystem(ParticleSettings value) : settings(std::move(value)) {}

ParticleSystem& ParticleSystem::Instantiate(const ParticleSettings& value, const glm::vec3& position,
                                            const glm::quat& rotation, GameObject* parent) {
    GameObject& object = GameObject::Create(value.name, parent);
    // Placed before the component is added, so whatever adding it sets off already sees the final
    // pose.
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(rotation);
    return object.AddComponent<ParticleSystem>(value);
}

const std::shared_ptr<Texture>& ParticleSystem::DefaultTexture() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int SIZE = 64;
        std::vector<uint8_t> pixels(SIZE * SIZE * 4);
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // Takes the pixel's centre, mapped to -1..1: x = 0 gives about -0.98 and x = 63
                // about 0.98, so the dot is symmetric.
                float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Smoothstep flattens the slope at the centre and the rim: an alpha of 0.25
                // becomes about 0.16, while 0.5 stays 0.5.
                alpha = alpha * alpha * (3.0f - 2.0f * alpha);
                uint8_t* p = &pixels[static_cast<size_t>(y * SIZE + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
            }
        }
        auto texture = Texture::FromPixels(SIZE, SIZE, std::move(pixels), true);
        texture->SetName("ParticleDot");
        return texture;
    }();
    return dot;
}

float ParticleSystem::RandomValue() {
    // Zero means not seeded yet. Play does not reset the state, so a second play continues the
    // sequence instead of repeating the first.
    if (randomState == 0) {
        randomState = settings.seed != 0 ? settings.seed : NextAutomaticSeed();
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>(SplitMix(randomState) >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSystem::RandomRange(const ParticleRange& range) {
    // Draws a number even when min equals max, so giving a range some width does not shift the
    // random numbers that follow.
    return range.min + (range.max - range.min) * RandomValue();
}

glm::vec3 ParticleSystem::RandomUnitVector() {
    // Slices of a sphere with equal height have equal area, so a uniform z spreads the directions
    // evenly instead of crowding them at the poles.
    float z = RandomValue() * 2.0f - 1.0f;
    float phi = RandomValue() * glm::two_pi<float>();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
}

void ParticleSystem::OnEnable() {
    // Enabling again in mid-run does not restart the effect. Finish clears `played`, so an object
    // switched off by its stop action plays again when it is next enabled.
    if (settings.playOnAwake && !played) {
        Play();
    }
}

void ParticleSystem::Play() {
    // A paused run continues where it was. In other cases the run starts over, but particles still
    // alive from the last one are kept.
    if (paused) {
        paused = false;
        if (playing) {
            return;
        }
    }
    playing = true;
    played = true;
    time = 0.0f;
    delayLeft = settings.startDelay;
    emitCarry = 0.0f;
    loopIndex = 0;
    burstFired.assign(settings.bursts.size(), 0);
    totalEmitted = 0;
}

void ParticleSystem::Stop(bool clear) {
    // Without `clear`, the living particles go on ageing in Simulate, and the stop action follows
    // once the last one is gone.
    playing = false;
    paused = false;
    if (clear) {
        particles.clear();
    }
}

bool ParticleSystem::IsEmitting() const {
    return playing && !paused;
}

void ParticleSystem::SetParticles(std::vector<Particle> replacement) {
    particles = std::move(replacement);
    UpdateBounds();
}

// Works whether or not the system is playing. `played` is left alone, so particles emitted without
// a Play do not lead to the stop action.
void ParticleSystem::Emit(int count) {
    glm::mat4 emitterToWorld = GetTransform().LocalToWorld();
    for (int i = 0; i < count; ++i) {
        EmitOne(emitterToWorld);
    }
    UpdateBounds();
}

void ParticleSystem::EmitOne(const glm::mat4& emitterToWorld) {
    // At the limit a particle is dropped, not postponed, and neither the random sequence nor
    // totalEmitted advances.
    if (static_cast<int>(particles.size()) >= settings.maxParticles) {
        return;
    }
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    switch (settings.shape) {
    case ParticleShape::Point:
        direction = RandomUnitVector();
        break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        direction = RandomUnitVector();
        if (settings.shape == ParticleShape::Hemisphere) {
            // Mirrors the lower half onto the upper one, which keeps the spread even.
            direction.z = std::abs(direction.z);
        }
        // Volume grows with the cube of the distance, so the cube root fills the sphere evenly: a
        // draw of 0.125 lands at half the radius.
        position = direction * settings.radius * std::cbrt(RandomValue());
        break;
    }
    case ParticleShape::Cone: {
        // Area grows with the square of the distance, so a draw of 0.25 lands at half the radius.
        // With radius 0 all particles share one point, and a separate draw sets the lean.
        float along = std::sqrt(RandomValue());
        float phi = RandomValue() * glm::two_pi<float>();
        glm::vec2 out(std::cos(phi), std::sin(phi));
        position = glm::vec3(out * settings.radius * along, 0.0f);
        // Particles from the rim lean out by the full angle, those from the centre go straight.
        float tilt = glm::radians(std::clamp(settings.angle, 0.0f, 90.0f)) *
                     (settings.radius > 0.0f ? along : std::sqrt(RandomValue()));
        // `out` has length 1, so the direction does too: a tilt of 30 degrees gives 0.5 sideways
        // and about 0.87 forwards.
        direction = glm::vec3(out * std::sin(tilt), std::cos(tilt));
        break;
    }
    case ParticleShape::Circle: {
        float phi = RandomValue() * glm::two_pi<float>();
        glm::vec3 out(std::cos(phi), std::sin(phi), 0.0f);
        position = out * settings.radius;
        direction = out;
        break;
    }
    case ParticleShape::Box:
        // Subtracting 0.5 centres the box on the emitter.
        position = (glm::vec3(RandomValue(), RandomValue(), RandomValue()) - 0.5f) * settings.boxSize;
        break;
    }
    Particle particle;
    float speed = RandomRange(settings.startSpeed);
    if (settings.space == ParticleSpace::World) {
        particle.position = glm::vec3(emitterToWorld * glm::vec4(position, 1.0f));
        // Normalising removes the emitter's scale from the direction, so the start speed is in
        // world units here. In local space the scale stretches the motion later, when positions
        // are converted.
        particle.velocity = glm::normalize(glm::mat3(emitterToWorld) * direction) * speed;
    } else {
        particle.position = position;
        particle.velocity = direction * speed;
    }
    // The lower limit keeps age / lifetime from dividing by zero in Simulate and WriteStream.
    particle.lifetime = std::max(RandomRange(settings.startLifetime), 0.001f);
    particle.startSize = RandomRange(settings.startSize);
    particle.size = particle.startSize * ParticleSettings::Evaluate(settings.sizeOverLifetime, 0.0f);
    particle.rotation = RandomRange(settings.startRotation);
    particle.angularVelocity = RandomRange(settings.angularVelocity);
    // One draw blends all four channels together, so the colour lies on the line between the two
    // settings.
    particle.startColor = glm::mix(settings.startColorMin, settings.startColorMax, RandomValue());
    particles.push_back(particle);
    ++totalEmitted;
}

void ParticleSystem::OnLateUpdate() {
    // Unscaled time keeps the effect running at its own pace while game time is slowed or stopped.
    Simulate(settings.unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (paused || dt < 0.0f) {
        return;
    }
    glm::mat4 emitterToWorld = GetTransform().LocalToWorld();
    if (playing) {
        float emitTime = dt;
        if (delayLeft > 0.0f) {
            // The delay may end within a frame: with 0.01 s left and a step of 0.016 s, the
            // remaining 0.006 s already emits.
            float used = std::min(delayLeft, emitTime);
            delayLeft -= used;
            emitTime -= used;
        }
        float duration = std::max(settings.duration, 0.001f);
        // A frame may span the end of a loop: emit up to the end, wrap, go on (a few laps at most).
        for (int lap = 0; emitTime > 0.0f && playing && lap < 64; ++lap) {
            // With a duration of 1, a looping effect at 0.95 and a step of 0.1, the first lap
            // covers 0.05 s up to the end and the next starts at 0 with the other 0.05 s.
            bool reachesEnd = time + emitTime >= duration;
            float segmentEnd = reachesEnd ? duration : time + emitTime;
            float segment = reachesEnd ? duration - time : emitTime;
            // The fraction of a particle is carried over: 10 per second over 0.25 s is 2.5, so two
            // are emitted and 0.5 waits for the next step.
            emitCarry += settings.rateOverTime * segment;
            // The tiny allowance keeps 60 frames of 1/60 s at 10 per second at exactly 10 despite float sums.
            int fromRate = static_cast<int>(emitCarry + 1e-4f);
            emitCarry -= static_cast<float>(fromRate);
            for (int i = 0; i < fromRate; ++i) {
                EmitOne(emitterToWorld);
            }
            for (size_t b = 0; b < settings.bursts.size(); ++b) {
                const ParticleBurst& burst = settings.bursts[b];
                // A loop, so a long step catches up on each repeat it passed. A burst at 0.5 with
                // three cycles and an interval of 0.1 fires at 0.5, 0.6 and 0.7; repeats due after
                // the duration are not fired.
                while (burstFired[b] < burst.cycles &&
                       burst.time + static_cast<float>(burstFired[b]) * burst.interval <= segmentEnd) {
                    for (int i = 0; i < burst.count; ++i) {
                        EmitOne(emitterToWorld);
                    }
                    ++burstFired[b];
                }
            }
            emitTime = reachesEnd ? emitTime - segment : 0.0f;
            time = segmentEnd;
            if (reachesEnd) {
                if (settings.looping) {
                    time = 0.0f;
                    ++loopIndex;
                    std::fill(burstFired.begin(), burstFired.end(), 0);
                } else {
                    // Only the emission ends here; living particles carry on below.
                    playing = false;
                }
            }
        }
    }

    glm::vec3 gravity(0.0f, -GRAVITY * settings.gravity, 0.0f);
    if (settings.space == ParticleSpace::Local && settings.gravity != 0.0f) {
        // Gravity points down in the world, so it is turned into the emitter's space. The w of 0
        // leaves out the emitter's position.
        gravity = glm::vec3(glm::inverse(emitterToWorld) * glm::vec4(gravity, 0.0f));
    }
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The clamp stops a long step from reversing
    // the motion.
    float keep = std::clamp(1.0f - settings.drag * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which is cheap but does not keep the order. `i`
            // stays put because the particle moved in has not had its step yet.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        // The velocity is updated first and the position then uses the new value, so swapping
        // these lines would change the paths.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        p.size = p.startSize * ParticleSettings::Evaluate(settings.sizeOverLifetime, p.age / p.lifetime);
        ++i;
    }
    UpdateBounds();
    // Comes last because the stop action may switch off or destroy the owner.
    if (!playing && played && particles.empty()) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    played = false; // the stop action runs once per play
    switch (settings.stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        Owner().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Object::Destroy(&Owner());
        break;
    }
}

void ParticleSystem::UpdateBounds() {
    bounds = Bounds();
    if (particles.empty()) {
        return;
    }
    const glm::mat4* toWorld =
        settings.space == ParticleSpace::Local ? &GetTransform().LocalToWorld() : nullptr;
    float largest = 0.0f;
    for (const Particle& p : particles) {
        bounds.Encapsulate(toWorld != nullptr ? glm::vec3(*toWorld * glm::vec4(p.position, 1.0f))
                                              : p.position);
        largest = std::max(largest, p.size);
    }
    glm::vec3 scale = GetTransform().LossyScale();
    // The box so far holds only centres, and a quad's corner lies about 0.71 of its size away, so
    // the margin is based on the largest full size. The minimum of 1 keeps a shrunken emitter from
    // reducing it.
    bounds.Expand(largest * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z), 1.0f}));
}

void ParticleSystem::CollectDraws(DrawList& out, const CameraView& view) {
    if (particles.empty()) {
        return;
    }
    // The material is chosen at the first draw and then kept, so a later change of texture or
    // shader in the settings has no effect while the slot is filled.
    if (MaterialCount() == 0 || !SharedMaterial(0)) {
        SetSharedMaterial(settings.material
                              ? settings.material
                              : SpriteMaterials::For(settings.texture ? settings.texture : DefaultTexture(),
                                                     settings.shader));
    }
    out.push_back(StreamItem(view, bounds.Center(), 0));
}

void ParticleSystem::WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) {
    const glm::mat4* toWorld =
        settings.space == ParticleSpace::Local ? &GetTransform().LocalToWorld() : nullptr;
    float scale = 1.0f;
    if (toWorld != nullptr) {
        glm::vec3 lossy = GetTransform().LossyScale();
        // A quad has a single size, so uneven scale is averaged: (1, 2, 3) gives 2.
        scale = (std::abs(lossy.x) + std::abs(lossy.y) + std::abs(lossy.z)) / 3.0f;
    }
    auto worldPosition = [toWorld](const Particle& p) {
        return toWorld != nullptr ? glm::vec3(*toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    };
    // Sorts indices rather than particles, leaving the simulation's array untouched. `order` and
    // `depths` are members, so their memory is reused between draws.
    order.resize(particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        order[i] = static_cast<uint32_t>(i);
    }
    // Additive colours add up to the same sum in any order, so sorting is skipped for them. An
    // item without a material is sorted.
    bool additive =
        item.material != nullptr && item.material->GetShader()->Passes().front().blend == BlendMode::Additive;
    if (!additive) {
        depths.resize(particles.size());
        for (size_t i = 0; i < particles.size(); ++i) {
            depths[i] = glm::dot(worldPosition(particles[i]) - view.position, view.forward);
        }
        std::sort(order.begin(), order.end(),
                  [this](uint32_t a, uint32_t b) { return depths[a] > depths[b]; });
    }
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (uint32_t index : order) {
        const Particle& p = particles[index];
        float life = p.age / p.lifetime;
        glm::vec4 color = p.startColor * ParticleSettings::Evaluate(settings.colorOverLifetime, life);
        if (color.w <= 0.0f || p.size <= 0.0f) {
            continue;
        }
        glm::vec3 center = worldPosition(p);
        float half = p.size * scale * 0.5f;
        float angle = glm::radians(p.rotation);
        // The half size is folded into the sine and cosine, so the axes below are half edges. Size
        // 2 at scale 1, turned by 90 degrees, gives c = 0 and s = 1, and the billboard's x axis
        // becomes the camera's up.
        float c = std::cos(angle) * half;
        float s = std::sin(angle) * half;
        glm::vec3 axisX;
        glm::vec3 axisY;
        if (settings.renderMode == ParticleRenderMode::Horizontal) {
            axisX = glm::vec3(c, 0.0f, s);
            axisY = glm::vec3(-s, 0.0f, c);
        } else {
            axisX = view.right * c + view.up * s;
            axisY = view.up * c - view.right * s;
        }
        // Starts at the top left and goes clockwise as the camera sees a billboard, matching `uvs`
        // entry by entry; reordering one list alone would twist the texture.
        const glm::vec3 corners[4] = {center - axisX + axisY, center + axisX + axisY, center + axisX - axisY,
                                      center - axisX - axisY};
        out.AddQuad(corners, uvs, StreamWriter::Pack(color));
    }
}

} // namespace engine
