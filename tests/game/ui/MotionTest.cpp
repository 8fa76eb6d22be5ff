// The motion components: spinning on game or real time, the attention pulse, the colour wave, the gem burst
// that flies home and the interface gems spread over frames, the tab strip and the progress bar.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"
#include "game/ui/AnimatingColorChanger.h"
#include "game/ui/AnimationTween.h"
#include "game/ui/AudioManager.h"
#include "game/ui/AutoRotate.h"
#include "game/ui/AutoRotateSpinner.h"
#include "game/ui/GemParticle.h"
#include "game/ui/ParticleAttractSystem.h"
#include "game/ui/PipelineColorChanger.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/TabController.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::TestWorld;

namespace {

// Runs the moving interface parts in a stepped world and compares angles, positions, alphas and
// counts with values worked out by hand. Tests set a component's public fields, let time pass and
// read the result, with tolerances for where the frames fall. Components whose references are
// filled in by the test get their OnCreate called directly once the fields are set. The gem test
// has two helpers of its own: one builds a burst that does nothing by itself, the other counts the
// recorded haptic events.
float Yaw(engine::GameObject& object) {
    return object.GetTransform().LocalEulerAngles().y;
}

class MotionTest : public ::testing::Test {
protected:
    TestWorld world{"motion"};
};

} // namespace

TEST_F(MotionTest, AutoRotateStopsWhileTheGameIsFrozenAndTheSpinnerTurnsOn) {
    auto& turning = engine::GameObject::Create("Turning");
    turning.AddComponent<AutoRotate>().speed = 0.5f;
    auto& spinner = engine::GameObject::Create("Spinner");
    spinner.AddComponent<AutoRotateSpinner>().speed = 0.5f;
    world.Run(1.0);
    EXPECT_NEAR(Yaw(turning), 25.0f, 0.5f); // 0.5 x 1 s x 50 degrees
    EXPECT_NEAR(Yaw(spinner), 25.0f, 0.5f);
    engine::Time::SetTimeScale(0.0f);
    // Half a second with a frozen game adds 0.5 x 0.5 s x 50 = 12.5 degrees to the spinner, 25 to
    // 37.5, while the other stays where it was.
    world.Run(0.5);
    EXPECT_NEAR(Yaw(turning), 25.0f, 0.5f);
    EXPECT_NEAR(Yaw(spinner), 37.5f, 0.5f);
}

TEST_F(MotionTest, ThePulseRepeatsTwoSecondsAfterEachEnds) {
    auto& object = engine::GameObject::Create("Badge");
    object.AddComponent<AnimationTween>();
    auto scale = [&] { return object.GetTransform().LocalScale().x; };
    world.Step();
    // The first pulse has four steps of 0.3 s, grow and back twice, and ends at 1.2 s. The pause
    // then lasts until 3.2 s. The runs below stop at 0.3, 0.6, 1.2 and 3.1 s to look at each
    // stage.
    world.Run(0.3);
    EXPECT_NEAR(scale(), 1.1f, 0.01f); // first grow
    world.Run(0.3);
    EXPECT_NEAR(scale(), 1.0f, 0.01f); // back
    world.Run(0.6);
    EXPECT_NEAR(scale(), 1.0f, 0.01f); // four steps done
    world.Run(1.9);
    EXPECT_NEAR(scale(), 1.0f, 0.01f); // waiting
    // 0.1 s uses up the rest of the pause and 0.25 s is the first step of the next pulse, so this
    // lands on its peak. The 0.75 s after it cover the other three steps.
    world.Run(0.1 + 0.25);
    EXPECT_NEAR(scale(), 1.1f, 0.02f); // the next pulse, 0.25 s a step
    world.Run(0.75);
    EXPECT_NEAR(scale(), 1.0f, 0.02f);
}

TEST_F(MotionTest, TheColourWaveMovesBlocksAndColoursThemByHeight) {
    auto material = engine::Material::Create("Toon", "Block");
    auto build = [&](const std::string& name) {
        auto& row = engine::GameObject::Create(name);
        // Two different x values, because the wave depends on x; with equal ones a missing phase
        // shift would go unnoticed.
        for (float x : {0.0f, 50.0f}) {
            auto& block = row.CreateChild("Block");
            block.GetTransform().SetPosition({x, 0.0f, 2.0f});
            block.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
        }
        return &row;
    };
    engine::GameObject* shared = build("Shared");
    auto& animating = shared->AddComponent<AnimatingColorChanger>();
    animating.StartColor = {1, 0, 0, 1};
    animating.EndColor = {0, 0, 1, 1};
    engine::GameObject* own = build("Own");
    auto& pipeline = own->AddComponent<PipelineColorChanger>();
    pipeline.StartColor = {1, 0, 0, 1};
    pipeline.EndColor = {0, 0, 1, 1};
    world.Run(0.5);

    // Read after the run, so it is the time for which the blocks were last placed.
    double time = engine::Time::GameTime();
    for (engine::GameObject* row : {shared, own}) {
        for (size_t i = 0; i < 2; ++i) {
            glm::vec3 p = row->Child(i)->GetTransform().Position();
            EXPECT_NEAR(p.z, 2.0f, 1e-5f);
            // A height of 3 and a speed of 5, with x / 100 added to the time: the block at x = 50
            // is half a second, or 2.5 radians, ahead of the one at 0.
            float expected = 3.0f * std::sin(5.0f * static_cast<float>(time + p.x / 100.0));
            EXPECT_NEAR(p.y, expected, 1e-3f) << row->Name() << " " << i;
        }
    }
    auto* first = shared->Child(0)->GetComponent<engine::MeshRenderer>();
    float y = shared->Child(0)->GetTransform().Position().y;
    // The blend comes from the height through a second sine. At y = 0 it is 0.5, at y = 3 it is
    // sin(1) / 2 + 0.5, about 0.92, so neither end colour is reached in full.
    float t = std::sin(y / 3.0f) * 0.5f + 0.5f;
    engine::MaterialPropertyBlock block;
    first->GetPropertyBlock(block);
    // Start is pure red and end pure blue, so red reads 1 - t and blue reads t.
    EXPECT_NEAR(block.GetColor("_Color").x, 1.0f - t, 1e-4f);
    EXPECT_NEAR(block.GetColor("_Color").z, t, 1e-4f);
    EXPECT_FALSE(first->HasMaterialInstance()); // the material stays shared
    auto* instanced = own->Child(0)->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(instanced->HasMaterialInstance());
    // The same t serves for the other row, as its first block has the same x and therefore the
    // same height.
    EXPECT_NEAR(instanced->GetMaterial().Color().z, t, 1e-4f);
    // This row colours its own material instance, so the material both rows were built with stays
    // white.
    EXPECT_EQ(material->Color(), glm::vec4(1.0f)); // the shared one untouched
}

namespace {

int HapticPulses() {
    int count = 0;
    // Counts everything on record, not just what is new, so a caller has to start from an empty
    // record to compare with an exact number.
    for (const auto& line : sdk::EventRecorder::Instance().ReadAll()) {
        count += line["service"] == "haptics" ? 1 : 0;
    }
    return count;
}

GemParticle& MakeBurst(int count) {
    engine::ParticleSettings settings;
    // Everything that could move, add or remove particles by itself is switched off: no emission,
    // no speed, and a lifetime of 10 s that outlasts the test. What changes later comes from
    // GemParticle.
    settings.playOnAwake = false;
    settings.rateOverTime = 0.0f;
    settings.startLifetime = engine::ParticleRange{10.0f};
    settings.startSpeed = engine::ParticleRange{0.0f};
    settings.startSize = engine::ParticleRange{1.0f};
    // World space, so particle positions can be compared with the target directly.
    settings.space = engine::ParticleSpace::World;
    auto& object = engine::GameObject::Create("Gems");
    auto& system = object.AddComponent<engine::ParticleSystem>(settings);
    system.Emit(count);
    auto& gems = object.AddComponent<GemParticle>();
    gems.particleSystem = &system;
    gems.target = {0.0f, 10.0f, 0.0f};
    return gems;
}

} // namespace

TEST_F(MotionTest, GemsFlyHomeFromFifteenOnAndEveryOneGetsALightPulse) {
    // The two sides of the limit: 15 gems fly, 14 don't.
    for (int count : {14, 15}) {
        TestWorld run("gems");
        engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
        GemParticle& gems = MakeBurst(count);
        engine::ParticleSystem& system = *gems.particleSystem;
        // The particles are counted about half a second after the start: still 0 at 0.45 s, the
        // full number at 0.55 s.
        run.Run(0.45);
        EXPECT_EQ(gems.particleCount, 0);
        run.Run(0.1);
        EXPECT_EQ(gems.particleCount, count);
        // Taken just after the count, as the reference for how far the first gem travels.
        glm::vec3 start = system.Particles()[0].position;
        run.Run(0.2);
        EXPECT_LE(HapticPulses(), 5) << "0.05 s apart";
        // Long enough for all pulses at 0.05 s apart: for 15 gems this runs 1.1 s, and the pulses
        // need about 0.75 s.
        run.Run(0.06 * count + 0.2);
        // Holds for 14 as well: the limit applies to the flight, not to the pulses.
        EXPECT_EQ(HapticPulses(), count) << count;
        float moved = glm::distance(system.Particles()[0].position, start);
        if (count == 14) {
            EXPECT_LT(moved, 1e-4f) << "14 particles are left alone";
        } else {
            EXPECT_LT(glm::distance(system.Particles()[0].position, gems.target), 0.5f);
            EXPECT_LT(system.Particles()[0].startSize, 0.01f); // shrunk away after half a second
        }
    }
}

TEST_F(MotionTest, SlerpTurnsAndBlendsTheLength) {
    // Halfway between lengths 2 and 4 the length is 3, and the direction is 45 degrees between the
    // axes, which makes x and y equal. A straight blend would give (1, 2, 0).
    glm::vec3 half = GemParticle::Slerp({2, 0, 0}, {0, 4, 0}, 0.5f);
    EXPECT_NEAR(glm::length(half), 3.0f, 1e-4f);
    EXPECT_NEAR(half.x, half.y, 1e-4f);
    EXPECT_LT(glm::distance(GemParticle::Slerp({1, 2, 3}, {4, 5, 6}, 1.0f), glm::vec3(4, 5, 6)), 1e-4f);
    EXPECT_LT(glm::distance(GemParticle::Slerp({1, 2, 3}, {4, 5, 6}, 7.0f), glm::vec3(4, 5, 6)),
              1e-4f); // clamped
    // Opposite vectors don't define a single plane to turn in, so just the length is checked. A
    // straight blend would collapse to zero here.
    glm::vec3 opposite = GemParticle::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(glm::length(opposite), 1.0f, 1e-4f);
}

TEST_F(MotionTest, EmitSpreadsOverHalfASecondAtLeastOneAFrame) {
    // The share is amount x frame time / 0.5 s, with a minimum of 1 and the remainder as the
    // maximum. 25 x 0.1 / 0.5 gives 5; 25 at 60 frames per second gives 0.83 and becomes 1; a
    // frame of a whole second would give 50 and stops at 25.
    const struct {
        float frameTime;
        int amount;
        int first;
    } cases[] = {{1.0f / 60.0f, 25, 1}, {0.1f, 25, 5}, {0.0f, 25, 1}, {0.1f, 3, 1}, {1.0f, 25, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParticleAttractSystem::PerFrame(c.frameTime, c.amount, c.amount), c.first)
            << c.frameTime << " " << c.amount;
    }
    EXPECT_EQ(ParticleAttractSystem::PerFrame(0.1f, 25, 2), 2); // capped at what is left

    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    engine::RectTransform& source = engine::UiFactory::CreateElement(canvas.Owner(), "Burst");
    auto& particles = source.Owner().AddComponent<engine::UiParticleSystem>();
    engine::RectTransform& counter = engine::UiFactory::CreateElement(canvas.Owner(), "GemCounter");
    counter.Place({1.0f, 1.0f}, {100, 100}, {-100, -100});
    auto& attractor = counter.Owner().AddComponent<engine::UiParticleAttractor>();
    auto& effect = source.Owner().AddComponent<ParticleAttractSystem>();
    effect.attractor = &attractor;
    effect.particleSystem = &particles;
    // Called once both references are in place.
    effect.OnCreate();
    world.Step();

    int first = 0, second = 0;
    // Set before Emit, which is what subscribes the current callback.
    effect.OnAttract = [&] { ++first; };
    effect.Emit(25);
    // Starts at 1 because Emit releases the first gem itself; the other 24 take one step each.
    int frames = 1;
    // Gems that have already arrived are added to the living ones, so an early arrival doesn't
    // hide a release. The limit of 100 frames ends the loop if emission stalls.
    while (particles.ParticleCount() + static_cast<size_t>(attractor.ArrivedCount()) < 25 && frames < 100) {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 25); // one a frame at 60 frames per second
    world.Run(3.0);
    EXPECT_EQ(first, 25);

    // Replacing the callback doesn't remove the earlier one: the 10 new gems reach both, so the
    // first goes from 25 to 35.
    effect.OnAttract = [&] { ++second; };
    effect.Emit(10);
    world.Run(3.0);
    EXPECT_EQ(second, 10);
    EXPECT_EQ(first, 35); // the first listener stays subscribed

    // The minimum of one a frame doesn't apply to an empty request; the arrivals stay at 25 + 10.
    effect.Emit(0);
    world.Run(1.0);
    EXPECT_EQ(attractor.ArrivedCount(), 35);
}

TEST_F(MotionTest, TabsShowOnePanelAndListenersSeeTheOldIndex) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    auto& strip = canvas.Owner().AddComponent<TabController>();
    // The three lists run in parallel: entry i of each belongs to tab i.
    for (int i = 0; i < 3; ++i) {
        auto& panel = engine::UiFactory::CreateElement(canvas.Owner(), "Panel" + std::to_string(i));
        strip.tabs.emplace_back(&panel.Owner().AddComponent<engine::CanvasGroup>());
        strip.tabActiveImages.emplace_back(
            &engine::UiFactory::CreateImage(canvas.Owner(), "Active", nullptr, {10, 10}));
        strip.tabIcons.emplace_back(
            &engine::UiFactory::CreateImage(canvas.Owner(), "Icon", nullptr, {10, 10}));
    }
    // Called after the lists are filled; it starts with tab 0 shown and the others transparent and
    // closed to input.
    strip.OnCreate();
    world.Run(0.5);
    EXPECT_FLOAT_EQ(strip.tabs[0]->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(strip.tabs[1]->Alpha(), 0.0f);
    EXPECT_FALSE(strip.tabs[1]->BlocksRaycasts());
    EXPECT_NEAR(strip.tabIcons[1]->Alpha(), 0.5f, 1e-4f);

    std::vector<std::pair<int, int>> seen;
    // Reads strip.tab during the call. It still holds 0 while the argument is already 2, so the
    // index has to be assigned after the listeners have run.
    strip.onTabChange.AddListener([&](int next) { seen.emplace_back(next, strip.tab); });
    strip.OnTabClick(2);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(strip.tab, 2);
    EXPECT_FLOAT_EQ(strip.tabs[2]->Alpha(), 1.0f); // at once
    EXPECT_TRUE(strip.tabs[2]->Interactable());
    EXPECT_FALSE(strip.tabs[0]->Interactable());
    // Panels switch at once, but the highlights and icons fade and need this time. An inactive
    // icon ends at half alpha, not at zero.
    world.Run(0.35);
    EXPECT_NEAR(strip.tabActiveImages[2]->Alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(strip.tabActiveImages[0]->Alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(strip.tabIcons[0]->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(strip.tabIcons[2]->Alpha(), 1.0f, 1e-4f);
}

TEST_F(MotionTest, TheBarSlidesItsFillToTheFraction) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    engine::UiImage& fill = engine::UiFactory::CreateImage(canvas.Owner(), "Fill", nullptr, {400, 40});
    auto& bar = canvas.Owner().AddComponent<ProgressBar>();
    bar.fill = &fill;
    bar.OnCreate();
    // Minus the width of the fill: the offset at which the bar is empty.
    EXPECT_FLOAT_EQ(bar.endValue, -400.0f);
    // A fraction f ends at -400 x (1 - f), so 0.25 goes to -300 and 1.0 to 0.
    bar.SetValue(0.25f);
    // Half a second in, the fill is still right of -300, which shows a slide and not a jump.
    world.Run(0.5);
    float x = fill.GetRectTransform().AnchoredPosition().x;
    EXPECT_LT(x, -200.0f);
    EXPECT_GT(x, -300.0f);
    world.Run(0.5);
    EXPECT_NEAR(fill.GetRectTransform().AnchoredPosition().x, -300.0f, 1e-3f);
    bar.SetValue(1.0f);
    world.Run(1.0);
    EXPECT_NEAR(fill.GetRectTransform().AnchoredPosition().x, 0.0f, 1e-3f);
    // A replays the slide to the stored value.
    fill.GetRectTransform().SetAnchoredPosition({-400.0f, 0.0f});
    engine::Input::KeyPressed(engine::Key::A);
    // The key stays down across one step so that the bar can see it; the fill was moved to the
    // empty position first to make the replay visible.
    world.Step();
    engine::Input::KeyReleased(engine::Key::A);
    world.Run(1.0);
    EXPECT_NEAR(fill.GetRectTransform().AnchoredPosition().x, 0.0f, 1e-3f);
}
