// UI particles pulled to a target: every emitted particle arrives exactly once, at the target, also when the
// emitter and the target live in different canvases, in several bursts, or while some particles live long.
#include "engine/core/Random.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct ParticleScene {
    testing_support::TestWorld world{"ui"};
    ui_test::ScreenSize screen{1080, 1920};
    Canvas& effects = UiFactory::CreateCanvas("Effects", 3);
    Canvas& hud = UiFactory::CreateCanvas("Hud", 1);
    UiParticleSystem* system = nullptr;
    UiParticleAttractor* attractor = nullptr;
    int arrivals = 0;

    ParticleScene() {
        Random::Seed(7);
        RectTransform& emitter = UiFactory::CreateElement(effects.Owner(), "Burst", {10, 10});
        emitter.SetAnchoredPosition({0, -300});
        system = &emitter.Owner().AddComponent<UiParticleSystem>();
        RectTransform& counter = UiFactory::CreateElement(hud.Owner(), "GemCounter", {80, 80});
        counter.Place({1.0f, 1.0f}, {80, 80}, {-100, -100});
        attractor = &counter.Owner().AddComponent<UiParticleAttractor>();
        attractor->AddSystem(*system);
        attractor->OnAttracted().AddListener([this] { ++arrivals; });
    }
};

} // namespace

TEST(UiParticlesTest, EveryParticleArrivesExactlyOnce) {
    ParticleScene s;
    s.system->GetSettings().minLifetime = 0.1f; // far shorter than the flight: held alive by the attractor
    s.system->GetSettings().maxLifetime = 0.2f;
    EXPECT_EQ(s.system->Emit(25), 25);
    s.world.Step(10);
    EXPECT_EQ(s.arrivals, 0); // still bursting out
    EXPECT_EQ(s.system->ParticleCount(), 25u);
    s.world.Run(2.0);
    EXPECT_EQ(s.arrivals, 25);
    EXPECT_EQ(s.attractor->ArrivedCount(), 25);
    EXPECT_EQ(s.system->ParticleCount(), 0u);
    s.world.Run(1.0);
    EXPECT_EQ(s.arrivals, 25); // nothing arrives twice
}

TEST(UiParticlesTest, ParticlesEndAtTheTargetAcrossCanvases) {
    ParticleScene s;
    s.system->Emit(1);
    glm::vec3 target = s.attractor->Owner().GetComponent<RectTransform>()->WorldPivot();
    EXPECT_NEAR(target.x, 1080 - 100, 1e-3f);
    EXPECT_NEAR(target.y, 1920 - 100, 1e-3f);
    RectTransform& emitter = s.system->GetRectTransform();
    float trip = glm::length(glm::vec2(emitter.WorldPivot() - target));
    float closest = 1e9f;
    while (s.arrivals == 0 && s.world.World().GetClock().RealTime() < 3.0) {
        s.world.Step();
        if (s.system->ParticleCount() == 1) {
            glm::vec3 at =
                glm::vec3(emitter.LocalToWorld() * glm::vec4(s.system->Particles()[0].position, 0, 1));
            closest = std::min(closest, glm::length(glm::vec2(at - target)));
        }
    }
    EXPECT_EQ(s.arrivals, 1);
    EXPECT_LT(closest, trip * 0.08f); // its last drawn place is next to the counter
}

TEST(UiParticlesTest, BurstsInARowAndParticlesWithoutAnAttractor) {
    ParticleScene s;
    for (int frame = 0; frame < 25; ++frame) { // one per frame, as the reward screen spreads them out
        s.system->Emit(1);
        s.world.Step();
    }
    s.system->Emit(25);
    s.world.Run(3.0);
    EXPECT_EQ(s.arrivals, 50);
    // Without an attractor, particles die of age.
    s.attractor->SetEnabled(false);
    s.system->Emit(10);
    EXPECT_EQ(s.system->ParticleCount(), 10u);
    s.world.Run(2.0);
    EXPECT_EQ(s.system->ParticleCount(), 0u);
    EXPECT_EQ(s.arrivals, 50);
    // A full system takes no more.
    s.system->GetSettings().maxParticles = 5;
    EXPECT_EQ(s.system->Emit(8), 5);
}
