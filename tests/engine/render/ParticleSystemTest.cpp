// Particle emission over time (rate, bursts, loops, the cap), particle lives, spaces, and one-shot effects
// that remove themselves.
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::ParticleSettings;
using engine::ParticleSystem;

// The lifetime of 10 s outlasts the emission of 5 s, so unless a test shortens it, particles stay
// alive and the counts reflect emission alone. A rate of 0 gives an emitter that is silent apart
// from bursts and Emit.
ParticleSettings Steady(float rate) {
    ParticleSettings settings;
    settings.duration = 5.0f;
    settings.rateOverTime = rate;
    settings.startLifetime = 10.0f;
    return settings;
}

// The effect is created in the current world, so each test sets up its TestWorld before calling
// this.
ParticleSystem& Make(const ParticleSettings& settings) {
    return engine::GameObject::Create("Effect").AddComponent<ParticleSystem>(settings);
}

TEST(ParticleSystem, EmitsAtItsRateOverTime) {
    testing_support::TestWorld world("particles-rate");
    ParticleSystem& system = Make(Steady(10.0f));
    struct Mark {
        double seconds;
        long long emitted;
    } marks[] = {{0.5, 5}, {1.0, 10}, {2.5, 25}, {5.0, 50}, {6.0, 50}};
    double ran = 0.0;
    for (const Mark& mark : marks) {
        // Marks are times since the start, so only the difference is run. At 10 per second, 2.5 s
        // gives 25. The mark at 6.0 s still expects 50, because emission ended at 5 s.
        world.Run(mark.seconds - ran);
        ran = mark.seconds;
        EXPECT_EQ(system.TotalEmitted(), mark.emitted) << "after " << mark.seconds << " s";
    }
    EXPECT_FALSE(system.IsEmitting()) << "a non-looping effect stops after its duration";
    EXPECT_EQ(system.ParticleCount(), 50u) << "its particles live on";
}

TEST(ParticleSystem, BurstsFireAtTheirTimesAndRepeatEachLoop) {
    testing_support::TestWorld world("particles-burst");
    ParticleSettings settings = Steady(0.0f);
    settings.duration = 2.0f;
    settings.looping = true;
    // Starting at 0.5 s, 20 particles fire three times, 0.25 s apart: at 0.5, 0.75 and 1.0, making
    // 60. The loop restarts at 2.0 s, so the next ones come at 2.5, 2.75 and 3.0, reaching 80, 100
    // and 120. The marks fall between these times.
    settings.bursts = {{0.5f, 20, 3, 0.25f}};
    ParticleSystem& system = Make(settings);
    struct Mark {
        double seconds;
        long long emitted;
    } marks[] = {{0.45, 0}, {0.55, 20}, {0.8, 40}, {1.05, 60}, {2.0, 60}, {2.55, 80}, {3.1, 120}};
    double ran = 0.0;
    for (const Mark& mark : marks) {
        world.Run(mark.seconds - ran);
        ran = mark.seconds;
        EXPECT_EQ(system.TotalEmitted(), mark.emitted) << "after " << mark.seconds << " s";
    }
}

TEST(ParticleSystem, LivesEndAndTheCapHolds) {
    testing_support::TestWorld world("particles-life");
    ParticleSettings settings = Steady(100.0f);
    settings.startLifetime = 0.5f;
    // Uncapped, 100 per second living 0.5 s would settle at about 50 particles, so the limit of 30
    // is what holds the count down.
    settings.maxParticles = 30;
    ParticleSystem& system = Make(settings);
    size_t most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
        // The peak is kept from frame to frame, since a look at the end alone would miss a brief
        // overshoot.
        most = std::max(most, system.ParticleCount());
    }
    EXPECT_EQ(most, 30u) << "the cap is reached and never passed";
    system.Stop();
    // Stopping ends emission but lets live particles finish. 0.6 s outlasts their 0.5 s lives, and
    // only then is the system no longer alive.
    world.Run(0.6);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, ManualEmitWorksWhileStopped) {
    testing_support::TestWorld world("particles-emit");
    ParticleSettings settings = Steady(0.0f);
    // With neither automatic play nor a rate, the 25 particles can only come from Emit.
    settings.playOnAwake = false;
    ParticleSystem& system = Make(settings);
    world.Step();
    EXPECT_FALSE(system.IsPlaying());
    system.Emit(25);
    EXPECT_EQ(system.ParticleCount(), 25u);
}

TEST(ParticleSystem, LocalParticlesFollowTheEmitterWorldOnesStay) {
    testing_support::TestWorld world("particles-space");
    for (auto space : {engine::ParticleSpace::Local, engine::ParticleSpace::World}) {
        ParticleSettings settings = Steady(0.0f);
        // No speed and a point shape leave the particle where it was born, so only the emitter's
        // move can shift it.
        settings.startSpeed = 0.0f;
        settings.shape = engine::ParticleShape::Point;
        settings.space = space;
        ParticleSystem& system = Make(settings);
        // The particle is born before the emitter moves, so both spaces start alike. With a single
        // particle, the centre of the bounds is its position: 10 if it follows, 0 if it stays.
        system.Emit(1);
        system.GetTransform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
        world.Step();
        float x = system.WorldBounds().Center().x;
        if (space == engine::ParticleSpace::Local) {
            EXPECT_NEAR(x, 10.0f, 1e-3f);
        } else {
            EXPECT_NEAR(x, 0.0f, 1e-3f);
        }
    }
}

TEST(ParticleSystem, GravityPullsAndCurvesShapeSizeAndColour) {
    testing_support::TestWorld world("particles-gravity");
    ParticleSettings settings = Steady(0.0f);
    settings.startSpeed = 0.0f;
    settings.gravity = 1.0f;
    settings.space = engine::ParticleSpace::World;
    settings.startLifetime = 2.0f;
    settings.sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ParticleSystem& system = Make(settings);
    system.Emit(1);
    // One second of fall gives a speed near 9.81 and a drop of about 4.9. It is also half of the 2
    // s life, where the size curve from 1 to 0 stands at 0.5. The tolerances leave room for
    // stepwise motion.
    world.Run(1.0);
    const engine::Particle& p = system.Particles().at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.2f);
    EXPECT_LT(p.position.y, -4.0f);
    EXPECT_NEAR(p.size, p.startSize * 0.5f, 0.02f);
    std::vector<engine::ParticleColorKey> fade = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    // A quarter of the way from alpha 1 to alpha 0 is 0.75. With no keys at all the colour is
    // opaque white.
    EXPECT_FLOAT_EQ(ParticleSettings::Evaluate(fade, 0.25f).w, 0.75f);
    EXPECT_EQ(ParticleSettings::Evaluate(std::vector<engine::ParticleColorKey>{}, 0.5f), glm::vec4(1.0f));
}

TEST(ParticleSystem, AnEffectTemplatePlaysOnCreationAndRemovesItself) {
    testing_support::TestWorld world("particles-prefab");
    ParticleSettings splash;
    splash.name = "Splash";
    splash.duration = 0.1f;
    splash.rateOverTime = 0.0f;
    splash.bursts = {{0.0f, 12}};
    splash.startLifetime = 0.5f;
    splash.stopAction = engine::ParticleStopAction::Destroy;
    ParticleSystem& first = ParticleSystem::Instantiate(splash, glm::vec3(1.0f, 2.0f, 3.0f));
    // The effect destroys its own object, which leaves `first` dangling. The handle can still be
    // tested then, so it is taken while the object lives.
    engine::Handle<engine::GameObject> object(&first.Owner());
    EXPECT_EQ(object->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    world.Step();
    EXPECT_EQ(first.TotalEmitted(), 12);
    // Long enough for both the 0.1 s duration and the 0.5 s lives of the burst to end.
    world.Run(0.7);
    EXPECT_FALSE(object) << "gone once its last particle died";
}

} // namespace
