/*
 * Simulates a pool of particles and draws them as rotated quads in a single mesh item. Emit fills
 * the pool, OnUpdate ages and moves the particles, and Populate turns them into geometry.
 * Attractors share the pool: a particle with its `attractor` set is positioned by that attractor,
 * and while at least one is registered no particle is removed for its age or faded.
 */
#include "engine/ui/UiParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;
// The last share of a particle's life in which it fades and shrinks.
constexpr float FADE_SHARE = 0.25f;

} // namespace

UiParticleSystem::UiParticleSystem() {
    SetRaycastTarget(false);
}

float UiParticleSystem::FrameTime() const {
    return realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

int UiParticleSystem::Emit(int count) {
    int made = 0;
    for (; made < count && static_cast<int>(particles.size()) < settings.maxParticles; ++made) {
        UiParticle p;
        // The offset runs half the spread to either side: direction 90 with spread 60 gives angles
        // from 60 to 120 degrees.
        float angle = (settings.direction + Random::Range(-0.5f, 0.5f) * settings.spread) * DEG;
        float speed = Random::Range(settings.minSpeed, settings.maxSpeed);
        float spawnAngle = Random::Range(0.0f, 360.0f) * DEG;
        // The square root spreads the points evenly over the disc's area; a plain random radius
        // would crowd them at the centre. A value of 0.25 lands at half the radius, which encloses
        // a quarter of the area.
        float spawnRadius = std::sqrt(Random::Value()) * settings.emitRadius;
        p.position = glm::vec2(std::cos(spawnAngle), std::sin(spawnAngle)) * spawnRadius;
        p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
        p.size = Random::Range(settings.minSize, settings.maxSize);
        p.rotation = Random::Range(0.0f, 360.0f);
        p.angularVelocity = Random::Range(-settings.maxSpin, settings.maxSpin);
        p.lifetime = Random::Range(settings.minLifetime, settings.maxLifetime);
        p.color = settings.startColor;
        p.lag = Random::Value();
        particles.push_back(p);
    }
    if (made > 0) {
        NoteVisualChange();
    }
    return made;
}

void UiParticleSystem::AddAttractor(const UiParticleAttractor* attractor) {
    if (std::find(attractors.begin(), attractors.end(), attractor) == attractors.end()) {
        attractors.push_back(attractor);
    }
}

// Also frees the particles this attractor holds, so none keeps a pointer to it after it has gone.
void UiParticleSystem::RemoveAttractor(const UiParticleAttractor* attractor) {
    std::erase(attractors, attractor);
    for (auto& p : particles) {
        if (p.attractor == attractor) {
            p.attractor = nullptr; // let go: it ages and dies like the others
        }
    }
}

void UiParticleSystem::OnUpdate() {
    float dt = FrameTime();
    if (dt <= 0.0f) {
        return;
    }
    if (!particles.empty()) {
        NoteVisualChange(); // they move (an attractor pulls some later in this frame)
    }
    // An exponential makes the slowdown independent of the frame rate: two steps of half the
    // length multiply to the same factor as one full step. A drag of 2 leaves about 37% of the
    // speed after half a second.
    float keep = std::exp(-settings.drag * dt);
    for (auto& p : particles) {
        p.age += dt;
        p.rotation += p.angularVelocity * dt;
        if (p.attractor != nullptr) {
            continue; // the attractor moves it
        }
        p.velocity = p.velocity * keep + settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Applies to the whole pool, including particles not yet taken. Once the last attractor
    // leaves, those past their lifetime go at the next update.
    if (attractors.empty()) {
        std::erase_if(particles, [](const UiParticle& p) { return p.age >= p.lifetime; });
    }
}

void UiParticleSystem::Populate(UiMesh& mesh) {
    if (particles.empty()) {
        return;
    }
    mesh.BeginItem(sprite ? sprite->GetTexture().get() : nullptr);
    UiShade shade;
    shade.mode = sprite ? UiShadeMode::Texture : UiShadeMode::Solid;
    glm::vec2 uv0 = sprite ? UiSprites::Uv(*sprite, {0.0f, 0.0f}) : glm::vec2(0.0f);
    glm::vec2 uv1 = sprite ? UiSprites::Uv(*sprite, {1.0f, 0.0f}) : glm::vec2(1.0f, 0.0f);
    glm::vec2 uv2 = sprite ? UiSprites::Uv(*sprite, {1.0f, 1.0f}) : glm::vec2(1.0f);
    glm::vec2 uv3 = sprite ? UiSprites::Uv(*sprite, {0.0f, 1.0f}) : glm::vec2(0.0f, 1.0f);
    const glm::vec2 uvs[4] = {uv0, uv1, uv2, uv3};
    glm::vec4 tint = DrawColor();
    for (const auto& p : particles) {
        // 1 until the last quarter of the life, then down to 0: with a lifetime of 1.0 and an age
        // of 0.9 it is 0.1 / 0.25 = 0.4. It scales both the size and the alpha.
        float life =
            IsAttracted() ? 1.0f : std::clamp((p.lifetime - p.age) / (p.lifetime * FADE_SHARE), 0.0f, 1.0f);
        float half = p.size * 0.5f * life;
        if (half <= 0.0f) {
            continue;
        }
        // Sine and cosine already carry the half size, so each corner below is a rotated (-1, -1),
        // (1, -1), (1, 1) or (-1, 1), in the order of `uvs`.
        float c = std::cos(p.rotation * DEG) * half, s = std::sin(p.rotation * DEG) * half;
        const glm::vec2 corners[4] = {
            p.position + glm::vec2(-c + s, -s - c), p.position + glm::vec2(c + s, s - c),
            p.position + glm::vec2(c - s, s + c), p.position + glm::vec2(-c - s, -s + c)};
        glm::vec4 color = p.color * tint;
        color.w *= life;
        mesh.AddQuad(corners, uvs, color, shade);
    }
}

} // namespace engine
