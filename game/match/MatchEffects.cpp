/*
 * Fills in particle settings and packs them into effect templates; nothing is spawned here. The
 * four public methods start from one shared burst helper, then override the shape, speed, size,
 * colours and curves that differ. A setting that neither the helper nor the method writes keeps
 * its default from ParticleSettings or EffectTemplate. Only the splash also carries a model part
 * and an animation clip.
 */
#include "game/match/MatchEffects.h"

#include "engine/render/Color.h"
#include "engine/render/Model.h"

namespace game {
namespace {

// Settings common to the one-shot puffs. With a rate of zero the particles come from the single
// burst at time 0, so count is what is asked for at once. The shortest life is 70% of lifetime:
// 2.2 gives a range of 1.54 to 2.2.
engine::ParticleSettings Burst(const char* name, int count, float lifetime) {
    engine::ParticleSettings p;
    p.name = name;
    p.duration = 0.2f;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, count, 1, 0.01f}};
    p.startLifetime = {lifetime * 0.7f, lifetime};
    // In world space, particles already thrown stay on their own course if the emitter moves
    // afterwards.
    p.space = engine::ParticleSpace::World;
    p.shader = "Particles/Alpha";
    p.stopAction = engine::ParticleStopAction::Destroy;
    return p;
}

} // namespace

EffectTemplate MatchEffects::Smash() {
    EffectTemplate effect;
    effect.name = "Smash";
    // Dust squeezed out flat from under the stamp, far enough to billow out round its edges.
    engine::ParticleSettings dust = Burst("SmashDust", 34, 1.0f);
    dust.shape = engine::ParticleShape::Circle;
    dust.radius = 0.2f;
    dust.startSpeed = {5.0f, 7.5f};
    dust.startSize = {0.3f, 0.5f};
    // The strong drag soon eats up the high start speed, so the dust shoots out and then hangs;
    // the slightly negative gravity lets it drift up while it fades.
    dust.drag = 3.2f;
    dust.gravity = -0.05f;
    dust.startColorMin = engine::Color::FromBytes(255, 246, 225);
    dust.startColorMax = engine::Color::FromBytes(235, 215, 190);
    dust.sizeOverLifetime = {{0.0f, 0.6f}, {0.3f, 1.2f}, {1.0f, 1.5f}};
    dust.colorOverLifetime = {
        {0.0f, glm::vec4(1.0f)}, {0.6f, glm::vec4(1, 1, 1, 0.8f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    // Little stars that fly off the squashed contestant.
    engine::ParticleSettings stars = Burst("SmashStars", 16, 0.9f);
    stars.shape = engine::ParticleShape::Hemisphere;
    stars.radius = 0.2f;
    stars.startSpeed = {4.0f, 6.0f};
    stars.startSize = {0.1f, 0.18f};
    stars.gravity = 0.8f;
    stars.drag = 0.6f;
    stars.startColorMin = engine::Color::FromBytes(255, 210, 40);
    stars.startColorMax = engine::Color::FromBytes(255, 120, 40);
    // Keys are fractions of a particle's life: a star that lives 0.9 stays opaque until 0.72 (0.8
    // of it) and fades out over the rest.
    stars.colorOverLifetime = {
        {0.0f, glm::vec4(1.0f)}, {0.8f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    effect.particles = {dust, stars};
    effect.particleTilt = glm::vec3(-90.0f, 0.0f, 0.0f); // spawned unturned: the ring flat, the stars upward
    return effect;
}

EffectTemplate MatchEffects::Splash() {
    EffectTemplate effect;
    effect.name = "Splash";
    // Spawned turned -90 degrees about x, so the emitters' forward (+Z) points up.
    engine::ParticleSettings drops = Burst("SplashDrops", 40, 1.0f);
    drops.shape = engine::ParticleShape::Cone;
    drops.angle = 28.0f;
    drops.radius = 0.3f;
    drops.startSpeed = {3.0f, 5.5f};
    drops.startSize = {0.08f, 0.16f};
    drops.gravity = 1.0f;
    drops.startColorMin = engine::Color::FromBytes(255, 255, 255);
    drops.startColorMax = engine::Color::FromBytes(120, 200, 255);
    drops.colorOverLifetime = {
        {0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    engine::ParticleSettings foam = Burst("SplashFoam", 16, 0.9f);
    foam.shape = engine::ParticleShape::Circle;
    foam.radius = 0.35f;
    foam.startSpeed = {0.6f, 1.2f};
    foam.startSize = {0.25f, 0.45f};
    foam.drag = 2.0f;
    // Lies level instead of turning to the camera, as foam on water does.
    foam.renderMode = engine::ParticleRenderMode::Horizontal;
    foam.startColorMin = engine::Color::FromBytes(255, 255, 255, 230);
    foam.startColorMax = engine::Color::FromBytes(200, 240, 255, 200);
    foam.colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    effect.particles = {drops, foam};
    effect.model = engine::Model::Load("Devices/AnswerPad");
    effect.modelPart = "Splash";
    effect.clip = "Splash";
    // As long as the longest-lived drop: the burst goes off at 0 and its drops live 0.7 to 1.0.
    effect.lifetime = 1.0f;
    return effect;
}

EffectTemplate MatchEffects::ReviveCloud() {
    EffectTemplate effect;
    effect.name = "ReviveCloud";
    engine::ParticleSettings cloud = Burst("ReviveCloud", 30, 1.1f);
    cloud.shape = engine::ParticleShape::Sphere;
    cloud.radius = 0.35f;
    cloud.startSpeed = {0.4f, 1.2f};
    cloud.startSize = {0.35f, 0.6f};
    cloud.drag = 1.5f;
    cloud.gravity = -0.04f;
    cloud.startColorMin = engine::Color::FromBytes(255, 255, 255);
    cloud.startColorMax = engine::Color::FromBytes(225, 235, 255);
    // Puffs swell from half size to 1.1 times in the first quarter of their life, then grow slowly
    // to 1.3: one that starts at 0.6 goes through 0.3, 0.66 and 0.78.
    cloud.sizeOverLifetime = {{0.0f, 0.5f}, {0.25f, 1.1f}, {1.0f, 1.3f}};
    cloud.colorOverLifetime = {
        {0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1, 1, 1, 0.85f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    effect.particles = {cloud};
    return effect;
}

EffectTemplate MatchEffects::Confetti() {
    EffectTemplate effect;
    effect.name = "Confetti";
    engine::ParticleSettings confetti = Burst("Confetti", 70, 2.2f);
    confetti.shape = engine::ParticleShape::Cone;
    confetti.angle = 35.0f;
    confetti.radius = 0.2f;
    confetti.startSpeed = {4.0f, 6.5f};
    confetti.startSize = {0.1f, 0.18f};
    confetti.startRotation = {0.0f, 360.0f};
    // The range spans zero, so pieces spin either way, and with the random start angle they don't
    // turn in step.
    confetti.angularVelocity = {-360.0f, 360.0f};
    confetti.gravity = 0.5f;
    confetti.drag = 0.9f;
    confetti.startColorMin = engine::Color::FromBytes(255, 80, 120);
    confetti.startColorMax = engine::Color::FromBytes(80, 220, 255);
    confetti.colorOverLifetime = {
        {0.0f, glm::vec4(1.0f)}, {0.8f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    effect.particles = {confetti};
    return effect;
}

} // namespace game
