// The three elimination devices on the real arena, against their timelines: the press (over the wrong area,
// "Fire", the flattening, "Squish", the smash, the way home; one press per wrong area on larger rounds), the
// UFO (hover over the wrong area, the zoom and back, the rise, "Fall", the shrink, its PlayAudio and GoBack
// events) and the answer pad (the fall, the sinking, the splash).
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Label.h"
#include "game/match/AnswerArea.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/FinisherController.h"
#include "game/match/MatchEffects.h"
#include "game/match/MatchSound.h"
#include "game/match/PressController.h"
#include "game/match/UFOController.h"
#include "tests/game/match/MatchFixture.h"

#include <gtest/gtest.h>

using game::Character;

namespace match_tests {
namespace {

// Fires the elimination devices at bots that have really walked onto their answers, then looks at
// the scene at chosen moments of each device's timeline. A test shows its areas, places the bots,
// creates the device, notes the firing time and calls Fire with the right answer and the losers.
// From then on it steps to moments counted from the firing and reads positions, scales, animator
// states, sound counts and live components. The checks come in pairs just before and just after an
// event, which pins its time from both sides.
class DeviceTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // The counts are static, so plays from an earlier test would otherwise be added to the
        // ones expected here.
        game::MatchSound::ResetCounts();
        controller->splashParticle = game::MatchEffects::Splash();
    }

    // Bots with models standing on `answer`'s area.
    std::vector<Character*> OnArea(std::vector<int> answers) {
        // Bot i takes answers[i], so the returned list has the order of the answers. The areas
        // must be shown before this runs, because choosing an answer also picks the spot to walk
        // to.
        std::vector<Character*> bots;
        auto model = engine::Model::Load("Characters/Bean");
        for (size_t i = 0; i < answers.size(); ++i) {
            Character& bot = *stage.bots[i].Get();
            bot.SetSkin(game::CharacterSkin::Attach(model->Instantiate()));
            // Gives the label a text, so that finding it empty after Fire proves that the device
            // cleared it.
            bot.SetName("Bot");
            bot.SelectAnswer(answers[i]);
            bots.push_back(&bot);
        }
        // At 3 units a second this is enough for a walk of 7.5 units. The walk ends exactly on its
        // target, which is why the positions below are compared without a tolerance.
        Advance(2.5);
        for (Character* bot : bots) {
            EXPECT_EQ(bot->GetTransform().Position(), bot->TargetPos());
        }
        return bots;
    }
    game::FinisherController& Device(const char* path) {
        game::FinisherController* device = game::FinisherController::Create(path);
        EXPECT_NE(device, nullptr) << path;
        world.Step();
        return *device;
    }
    // The state the animator plays or fades into.
    static std::string State(engine::Animator* animator) {
        if (animator == nullptr) {
            return "";
        }
        // The next state is empty unless a fade is under way, and during a fade it already names
        // the state being entered, so a change shows at its start.
        return animator->NextState().empty() ? animator->CurrentState() : animator->NextState();
    }
    // Every live component of a type in the scene.
    template <class T> std::vector<T*> All() {
        std::vector<T*> found;
        engine::Scene& scene = world.World().ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            for (T* c : scene.Root(i)->GetComponentsInChildren<T>()) {
                // Objects already marked for destruction are left out, so a device copy that is on
                // its way out does not count as live.
                if (!c->Owner().IsDestroying()) {
                    found.push_back(c);
                }
            }
        }
        return found;
    }
    int Count(const std::string& name) {
        int found = 0;
        for (auto* system : All<engine::ParticleSystem>()) {
            found += system->Owner().Name() == name ? 1 : 0;
        }
        return found;
    }
    template <class T> int Devices() { return static_cast<int>(All<T>().size()); }
    game::AnswerArea& Area(int i) { return *arena->ShownArea(i); }
    double fired = 0.0;
    // Moments are absolute, counted from the firing: At(0.70) followed by At(0.78) advances about
    // 0.08 s. Measuring from the current time each time keeps frame rounding from adding up. Set
    // fired first, and call with growing times, since the world cannot be stepped back.
    void At(double seconds) { Advance(fired + seconds - Now()); }
};

TEST_F(DeviceTest, PressCrushesTheOtherAreaOfTwoOnItsTimeline) {
    arena->ShowAreas(2);
    auto victims = OnArea({1, 1});
    // The cast is unchecked, so the path must name a device whose controller is a PressController.
    auto& press = static_cast<game::PressController&>(Device("Devices/Press"));
    const glm::vec3 home = press.initialPos;
    const float height = home.y;
    fired = Now();
    // The first argument is the right answer, so with two areas shown the press goes for area 1.
    // The losers are marked eliminated and lose their name labels within this call, before any
    // frame passes.
    press.Fire(0, victims);
    for (Character* v : victims) {
        EXPECT_TRUE(v->Eliminated());
        EXPECT_EQ(v->nameLabel->Text(), "");
    }
    At(0.70);
    EXPECT_NE(State(press.animator.Get()), "Fire");
    At(0.78);
    EXPECT_NEAR(glm::distance(press.GetTransform().Position(), glm::vec3(1.45f, height, -0.9f)), 0.0f, 1e-3f);
    EXPECT_EQ(State(press.animator.Get()), "Fire");
    At(1.63);
    for (Character* v : victims) {
        EXPECT_FLOAT_EQ(v->GetTransform().LocalScale().y, 1.0f);
    }
    EXPECT_EQ(game::MatchSound::PlayedCount("Squish"), 0);
    At(1.83);
    // One squish for two victims: the sound belongs to the press, while the dust checked below
    // comes once per victim.
    EXPECT_EQ(game::MatchSound::PlayedCount("Squish"), 1);
    EXPECT_EQ(Count("SmashDust"), 0);
    for (Character* v : victims) { // both flatten at the same moments
        EXPECT_NEAR(v->GetTransform().LocalScale().y, victims[0]->GetTransform().LocalScale().y, 1e-6f);
        EXPECT_LT(v->GetTransform().LocalScale().y, 0.6f);
    }
    At(1.88);
    EXPECT_EQ(Count("SmashDust"), 2); // one smash per victim
    At(2.08);
    for (Character* v : victims) {
        EXPECT_EQ(v->GetTransform().LocalScale(), glm::vec3(0.0f));
    }
    At(3.95);
    // Still over the area at 3.95 s and home by 5.05 s, so the whole way back falls between these
    // two checks.
    EXPECT_NEAR(press.GetTransform().Position().x, 1.45f, 1e-3f);
    At(5.05);
    EXPECT_NEAR(glm::distance(press.GetTransform().Position(), home), 0.0f, 1e-3f);
    EXPECT_EQ(game::MatchSound::PlayedCount("Squish"), 1);
    EXPECT_EQ(Devices<game::PressController>(), 1); // one press fired once
}

// Housing, piston and stamp draw as one mesh (one draw, one outline); the "Fire" clip still moves the stamp.
TEST_F(DeviceTest, PressIsOneDrawWhoseStampStillFalls) {
    arena->ShowAreas(2);
    auto& press = static_cast<game::PressController&>(Device("Devices/Press"));
    engine::GameObject* combined = press.Owner().FindChild("Combined");
    ASSERT_NE(combined, nullptr);
    auto* mesh = combined->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->BoneCount(), 3u) << "housing, piston, stamp";
    for (const char* part : {"Housing", "Piston", "Stamp"}) {
        engine::GameObject* node = press.Owner().FindChild(part);
        ASSERT_NE(node, nullptr) << part;
        EXPECT_FALSE(node->GetComponent<engine::MeshRenderer>()->Enabled()) << part << " is drawn combined";
    }
    engine::CameraView view;
    view.forward = glm::vec3(0.0f, 0.0f, 1.0f);
    engine::DrawList draws;
    mesh->CollectDraws(draws, view);
    EXPECT_EQ(draws.size(), 1u);

    mesh->UpdateJoints();
    // Held by value, so the second UpdateJoints cannot overwrite the pose it is compared with.
    const std::vector<glm::vec4> resting = mesh->JointRows();
    fired = Now();
    // An empty list of losers is enough here, as the clip runs whether or not anybody stands
    // below.
    press.Fire(0, {});
    At(1.3); // over the area, the stamp falling
    mesh->UpdateJoints();
    EXPECT_NE(mesh->JointRows(), resting);
}

TEST_F(DeviceTest, PressGoesToMinusXWhenTheRightAnswerIsNotZero) {
    arena->ShowAreas(2);
    auto victims = OnArea({0});
    auto& press = static_cast<game::PressController&>(Device("Devices/Press"));
    fired = Now();
    // The mirror of the first press test: with 1 right, area 0 is the wrong one, at x -1.45
    // instead of 1.45.
    press.Fire(1, victims);
    At(0.8);
    EXPECT_NEAR(press.GetTransform().Position().x, -1.45f, 1e-3f);
    EXPECT_NEAR(press.GetTransform().Position().z, -0.9f, 1e-3f);
}

TEST_F(DeviceTest, EveryWrongAreaOfFourGetsAPressAndTheCopiesLeave) {
    arena->ShowAreas(4);
    auto victims = OnArea({0, 1, 3});
    auto& press = static_cast<game::PressController&>(Device("Devices/Press"));
    fired = Now();
    press.Fire(2, victims);
    At(0.8);
    auto presses = All<game::PressController>();
    // Three wrong areas need three presses: the one created here and two copies. These pointers
    // are not used after the copies have left.
    ASSERT_EQ(presses.size(), 3u);
    for (int wrong : {0, 1, 3}) {
        const glm::vec3 centre = Area(wrong).GetTransform().Position();
        int over = 0;
        for (auto* p : presses) {
            glm::vec3 at = p->GetTransform().Position();
            // Height is ignored and only x and z are matched. Exactly one press per wrong area is
            // asked for, so two presses over one area would fail even though the total is right.
            over += std::abs(at.x - centre.x) < 1e-3f && std::abs(at.z - centre.z) < 1e-3f ? 1 : 0;
        }
        EXPECT_EQ(over, 1) << "area " << wrong;
    }
    At(6.0);
    EXPECT_EQ(Devices<game::PressController>(), 1);
    // One squish for the whole round, although three presses came down on three victims.
    EXPECT_EQ(game::MatchSound::PlayedCount("Squish"), 1);
}

TEST_F(DeviceTest, UfoLiftsTheLosersIntoItsBeamOnItsTimelineAndItsClipCallsItsEvents) {
    arena->ShowAreas(2);
    auto victims = OnArea({0});
    Character& victim = *victims[0];
    const glm::vec3 spot = victim.GetTransform().Position();
    auto& ufo = static_cast<game::UFOController&>(Device("Devices/Ufo"));
    engine::Camera* camera = engine::Camera::Main();
    // Read before firing, because the zoom is relative to it and the camera must end on this same
    // value.
    const float fov = camera->FieldOfView();
    fired = Now();
    ufo.Fire(1, victims);
    const glm::vec3 hover = game::UFOController::HoverOver(Area(0));
    EXPECT_TRUE(ufo.shouldMove);
    EXPECT_EQ(ufo.targetPos, hover);
    At(0.77);
    EXPECT_NEAR(camera->FieldOfView(), fov - game::UFOController::ZOOM, 1e-3f);
    At(1.15);
    EXPECT_EQ(game::MatchSound::PlayedCount("UFO"), 0);
    // The saucer closes in on its hover point without having to land on it, hence the wide
    // tolerance of 0.05.
    EXPECT_LT(glm::distance(ufo.GetTransform().Position(), hover), 0.05f);
    At(1.25);
    EXPECT_EQ(game::MatchSound::PlayedCount("UFO"), 1); // "PlayAudio" at 1.2 s of "Move"
    At(1.98);
    // The loser stands untouched until the lift begins; by 2.25 s it falls into the "Fall" pose,
    // and at 2.43 s it is still full size, so the shrink starts later than the rise.
    EXPECT_EQ(victim.GetTransform().Position(), spot);
    EXPECT_NE(State(victim.Animator()), "Fall");
    At(2.25);
    EXPECT_EQ(State(victim.Animator()), "Fall");
    At(2.43);
    EXPECT_FLOAT_EQ(victim.GetTransform().LocalScale().x, 1.0f);
    At(2.95);
    EXPECT_NEAR(camera->FieldOfView(), fov - game::UFOController::ZOOM, 1e-3f);
    At(3.52);
    // The rise ends half a unit above the hover point, and the shrink is over soon after, by 3.75
    // s.
    EXPECT_NEAR(glm::distance(victim.GetTransform().Position(), hover + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-3f);
    At(3.75);
    EXPECT_NEAR(victim.GetTransform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_TRUE(ufo.shouldMove);
    At(3.85);
    EXPECT_FALSE(ufo.shouldMove); // "GoBack" at 3.8 s
    At(4.02);
    EXPECT_NEAR(camera->FieldOfView(), fov, 1e-3f); // back where it was read when the UFO fired
    // The rise kept its end: the walk does not pull the contestant back down.
    At(5.0);
    EXPECT_NEAR(glm::distance(victim.GetTransform().Position(), hover + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-3f);
}

TEST_F(DeviceTest, EachWrongAreaOfThreeGetsASaucerForItsOwnLosers) {
    arena->ShowAreas(3);
    auto victims = OnArea({0, 2});
    auto& ufo = static_cast<game::UFOController&>(Device("Devices/Ufo"));
    fired = Now();
    ufo.Fire(1, victims);
    At(3.6);
    for (size_t i = 0; i < victims.size(); ++i) {
        // Losers keep the order of their answers, so index 0 belongs to area 0 and index 1 to area
        // 2. Each must end under its own saucer's hover point, not a shared one.
        const glm::vec3 hover = game::UFOController::HoverOver(Area(i == 0 ? 0 : 2));
        EXPECT_NEAR(glm::distance(victims[i]->GetTransform().Position(), hover + glm::vec3(0, 0.5f, 0)), 0.0f,
                    1e-3f);
    }
    EXPECT_EQ(Devices<game::UFOController>(), 2);
    // Two saucers but one sound, so the copy stays silent; by 5.5 s it is gone and the first
    // remains.
    EXPECT_EQ(game::MatchSound::PlayedCount("UFO"), 1);
    At(5.5);
    EXPECT_EQ(Devices<game::UFOController>(), 1);
}

TEST_F(DeviceTest, PadDropsTheLosersThroughTheOpenedFloorAndTheySplash) {
    arena->ShowAreas(2);
    auto victims = OnArea({1});
    Character& victim = *victims[0];
    const glm::vec3 spot = victim.GetTransform().Position();
    game::FinisherController& pad = Device("Devices/AnswerPad");
    fired = Now();
    Area(1).ToggleOpen(game::AnswerArea::WRONG); // the Ocean's match opens the wrong floor first
    pad.Fire(0, victims);
    EXPECT_TRUE(victim.Eliminated());
    EXPECT_EQ(victim.nameLabel->Text(), "");
    // One frame lets the animators take up the states asked for by ToggleOpen and Fire.
    world.Step();
    EXPECT_EQ(State(victim.Animator()), "Fall");
    EXPECT_EQ(State(Area(1).animator.Get()), "Open");
    At(0.23);
    EXPECT_EQ(victim.GetTransform().Position(), spot);
    At(0.35);
    // The drop starts at 0.25 s, so at 0.35 s about 0.3 units have been covered at 3 units a
    // second, well past the 0.1 asked for. At 0.23 s it has not moved at all.
    EXPECT_LT(victim.GetTransform().Position().y, spot.y - 0.1f);
    EXPECT_EQ(game::MatchSound::PlayedCount("Splash"), 0);
    At(0.42);
    EXPECT_EQ(game::MatchSound::PlayedCount("Splash"), 1);
    EXPECT_EQ(Count("SplashDrops"), 1);
    At(2.0);
    // 4 units down along its up direction, at walking speed: there by 0.25 + 4 / 3 s.
    EXPECT_NEAR(victim.GetTransform().Position().y, spot.y - 4.0f, 1e-3f);
}

} // namespace
} // namespace match_tests
