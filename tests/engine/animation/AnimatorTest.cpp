// The animator's state machine on a small rig: default state, bools, triggers (consumed once, dropped when
// unused), cross-fades that end exactly on the target, clip events calling named methods, switching off;
// ambient loops coming to rest on a still screen.
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationChannel;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

// A clip that holds the spine at height `y` (so the pose tells which clip is showing).
std::shared_ptr<AnimationClip> Hold(const std::string& name, float y, float duration, bool loop,
                                    const std::string& target = "spine") {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = loop;
    AnimationChannel channel;
    channel.target = target;
    // Two keys of the same height keep the pose constant, while the second key's time gives the
    // clip its length.
    channel.times = {0.0f, duration};
    channel.values = {glm::vec4(0, y, 0, 0), glm::vec4(0, y, 0, 0)};
    clip->channels.push_back(channel);
    // The duration is worked out from the keys, so the channel has to be in the clip by now.
    clip->RecalculateDuration();
    return clip;
}

// Counts the calls that clip events make. The methods are reached by the names registered in the
// events test, not called directly.
class EventProbe final : public engine::Component {
public:
    void PlayAudio() { ++played; }
    void GoBack() { ++wentBack; }
    int played = 0;
    int wentBack = 0;
};

// A rig with one moving child and four clips, each holding the spine at its own height: Idle 1,
// Running 2, Cheer 3, Fall 4. SpineY therefore tells which clip shows, and a value between two
// heights means a blend.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = &GameObject::Create("Rig");
        spine = &rig->CreateChild("spine");
        animator = &rig->AddComponent<Animator>();
        animator->SetClips({Hold("Idle", 1.0f, 2.0f, true), Hold("Running", 2.0f, 0.5f, true),
                            Hold("Fall", 4.0f, 0.5f, false), Hold("Cheer", 3.0f, 0.5f, false)});
        animator->SetController(AnimatorController::Character());
    }
    float SpineY() const { return spine->GetTransform().LocalPosition().y; }

    // As a member the world is built before SetUp runs, so it exists when the rig is created.
    testing_support::TestWorld world{"animator"};
    GameObject* rig = nullptr;
    GameObject* spine = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, IdleByDefaultAndRunningWhileTheBoolIsSet) {
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(SpineY(), 1.0f);

    animator->SetBool("Running", true);
    world.Step();
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextState(), "Running");
    // Longer than the 0.12 s fade, so Running must have gone from next state to current state.
    world.Run(0.2);
    EXPECT_EQ(animator->CurrentState(), "Running");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(SpineY(), 2.0f);

    animator->SetBool("Running", false);
    world.Run(0.3);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(SpineY(), 1.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsThenEndsExactlyOnTheTarget) {
    world.Step();
    animator->SetBool("Running", true);
    world.Step(3); // 3 of the 0.12 s fade's frames
    EXPECT_TRUE(animator->IsInTransition());
    // Idle holds 1 and Running holds 2, so a height strictly between them proves that both clips
    // contribute.
    EXPECT_GT(SpineY(), 1.05f);
    EXPECT_LT(SpineY(), 1.95f);
    // Nine steps since the bool was set, enough to outlast the fade.
    world.Step(6);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(SpineY(), 2.0f);
}

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceAndIsConsumed) {
    world.Step();
    animator->SetTrigger("Cheer");
    world.Step();
    // Cheer is the current state after one step, where Running would still be the next state of a
    // fade.
    EXPECT_EQ(animator->CurrentState(), "Cheer");
    EXPECT_FALSE(animator->IsTriggerSet("Cheer"));
    // The cheer clip (0.5 s) ends, the machine goes back to Idle and stays there.
    world.Run(0.9);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // A trigger that had not been consumed would start the cheer again within this second.
    world.Run(1.0);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(SpineY(), 1.0f);
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesIsDroppedNotKeptForLater) {
    world.Step();
    animator->SetTrigger("Idle"); // already idle: nothing to do with it
    world.Step();
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
    animator->SetBool("Running", true);
    world.Run(0.5);
    EXPECT_EQ(animator->CurrentState(), "Running") << "an old Idle trigger must not pull the runner back";
}

TEST_F(AnimatorTest, FallHoldsItsLastPoseUntilIdleIsTriggered) {
    world.Step();
    animator->SetBool("Running", true);
    // The bool and the trigger are both set before the next step, so the machine has to end in
    // Fall although Running stays true throughout.
    animator->SetTrigger("Fall");
    world.Run(1.0);
    EXPECT_EQ(animator->CurrentState(), "Fall")
        << "Running is still set, but a fallen contestant does not run";
    // The clip lasts 0.5 s and does not loop, so after 1.0 s its normalized time stands at 1
    // rather than at 2 or back at 0.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(SpineY(), 4.0f);
    // Cleared first, because a Running bool that is still set would take the rig from Idle
    // straight on to Running.
    animator->SetBool("Running", false);
    animator->SetTrigger("Idle");
    world.Run(0.3);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, SwitchedOffItKeepsThePoseAndTheState) {
    world.Step();
    animator->SetEnabled(false);
    // A height that no clip holds: if the disabled animator still wrote its pose, the 7 would be
    // overwritten.
    spine->GetTransform().SetLocalPosition(glm::vec3(0.0f, 7.0f, 0.0f));
    animator->SetBool("Running", true);
    world.Run(0.5);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(SpineY(), 7.0f);
    // The bool set while the animator was off has been kept, and takes effect now without being
    // set again.
    animator->SetEnabled(true);
    world.Run(0.3);
    EXPECT_EQ(animator->CurrentState(), "Running");
    EXPECT_FLOAT_EQ(SpineY(), 2.0f);
}

// The channel's value is added to the position the game gave the object: x stays 5 and y becomes 0
// + 0.5. After two steps y is still 0.5 and not 1.0, so the offset does not pile up from frame to
// frame.
TEST_F(AnimatorTest, AClipOnTheObjectItselfMovesItFromWhereTheGamePutIt) {
    auto bob = std::make_shared<AnimationClip>();
    bob->name = "Idle";
    bob->loop = true;
    AnimationChannel self;
    self.target = "";
    self.times = {0.0f, 1.0f};
    self.values = {glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0.5f, 0, 0)};
    bob->channels.push_back(self);
    bob->RecalculateDuration();
    // Replaces the four clips from SetUp. The controller stays, and its Idle state now plays this
    // clip by name.
    animator->SetClips({bob});
    rig->GetTransform().SetLocalPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    world.Step(2);
    EXPECT_EQ(rig->GetTransform().LocalPosition(), glm::vec3(5.0f, 0.5f, 0.0f));
    rig->GetTransform().SetLocalPosition(glm::vec3(6.0f, 0.0f, 0.0f)); // the game moves it
    world.Step(2);
    EXPECT_EQ(rig->GetTransform().LocalPosition(), glm::vec3(6.0f, 0.5f, 0.0f));
}

TEST(AnimatorEvents, ClipEventsCallTheNamedMethodsOfTheObjectsComponents) {
    testing_support::TestWorld world("animator-events");
    testing_support::LogCapture log;
    // Ties an event name to a method of one component type; the clips themselves carry only the
    // name.
    engine::AnimationEvents::Register<EventProbe>("PlayAudio", &EventProbe::PlayAudio);
    engine::AnimationEvents::Register<EventProbe>("GoBack", &EventProbe::GoBack);

    GameObject& ufo = GameObject::Create("Ufo");
    ufo.CreateChild("spine");
    auto& probe = ufo.AddComponent<EventProbe>();
    auto move = Hold("Move", 1.0f, 0.5f, false);
    // The times are spread so that a run of 0.3 s passes the first event alone. The last name is
    // registered nowhere.
    move->events = {{0.2f, "PlayAudio"}, {0.4f, "GoBack"}, {0.45f, "NobodyListens"}};
    auto spin = Hold("Spin", 2.0f, 0.25f, true);
    spin->events = {{0.1f, "PlayAudio"}};
    auto& animator = ufo.AddComponent<Animator>();
    animator.SetClips({Hold("Idle", 0.0f, 1.0f, true), move, spin});
    // Builds states for the given clips, each started here by a trigger of the clip's name.
    auto controller = AnimatorController::ForClips(animator.Clips());
    // The state has a loop flag of its own besides the clip's, and it is set here so that Spin
    // keeps going round.
    controller->states[static_cast<size_t>(controller->StateIndex("Spin"))].loop = true;
    animator.SetController(controller);

    world.Step();
    animator.SetTrigger("Move");
    world.Run(0.3);
    EXPECT_EQ(probe.played, 1);
    EXPECT_EQ(probe.wentBack, 0);
    // 1.3 s in all, far beyond the 0.5 s clip: counts that stay at one show that holding the last
    // pose does not fire the events again.
    world.Run(1.0);
    EXPECT_EQ(probe.played, 1);
    EXPECT_EQ(probe.wentBack, 1);
    EXPECT_EQ(animator.CurrentState(), "Move") << "held at its end";

    animator.SetTrigger("Move"); // again: the clip replays from the start
    world.Run(1.0);
    EXPECT_EQ(probe.played, 2);
    EXPECT_EQ(probe.wentBack, 2);
    EXPECT_EQ(log.Count("'NobodyListens'"), 1) << "an unheard event is reported once";

    animator.SetTrigger("Spin"); // a looping clip calls its event once per lap
    world.Step();
    // Four laps of 0.25 s, with the event falling at about 0.1, 0.35, 0.6 and 0.85 s. The next
    // would come at 1.1 s, after the run.
    world.Run(1.0);
    EXPECT_EQ(probe.played, 2 + 4);
}

TEST(AnimatorControllerJson, ReadsStatesAndTransitionsAndRefusesBrokenOnes) {
    std::string error;
    auto controller = AnimatorController::FromJsonText(R"({
        "defaultState": "Closed",
        "states": [{"name": "Closed", "clip": ""}, {"name": "Open", "loop": false, "speed": 2}],
        "transitions": [{"from": "*", "to": "Open", "trigger": "Open", "duration": 0.1},
                        {"from": "Open", "to": "Closed", "exitTime": 1.0}]})",
                                                       error);
    ASSERT_NE(controller, nullptr) << error;
    EXPECT_EQ(controller->defaultState, "Closed");
    ASSERT_NE(controller->FindState("Open"), nullptr);
    // The JSON gives Open no clip, so the state's own name is used.
    EXPECT_EQ(controller->FindState("Open")->clip, "Open");
    EXPECT_FLOAT_EQ(controller->FindState("Open")->speed, 2.0f);
    ASSERT_EQ(controller->transitions.size(), 2u);
    // The "trigger" key is turned into a condition on a parameter of that name.
    EXPECT_EQ(controller->transitions[0].conditions.at(0).parameter, "Open");
    EXPECT_FLOAT_EQ(controller->transitions[1].exitTime, 1.0f);

    // In order: no states, an empty list, an unknown default state, an unknown target, a
    // transition with neither trigger nor exit time, a speed of the wrong type, and text that is
    // not JSON.
    const char* broken[] = {
        R"({"transitions": []})",
        R"({"states": []})",
        R"({"states": [{"name": "A"}], "defaultState": "B"})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere", "trigger": "Go"}]})",
        R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
        R"({"states": [{"name": "A", "speed": "fast"}]})",
        R"(not json)",
    };
    for (const char* text : broken) {
        // Cleared each round, or the message of the previous text would satisfy the check for this
        // one.
        error.clear();
        EXPECT_EQ(AnimatorController::FromJsonText(text, error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace

// A loop that is all that moves comes to rest at the end of its lap once the screen has shown nothing else
// for a while, holds (no frame asked for), and goes on from there at a touch; anything else moving keeps it
// going. The app asks for the demand after every frame, as a window that sleeps on still screens does.
class AmbientRestTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto breathe = std::make_shared<AnimationClip>();
        breathe->name = "Idle";
        breathe->loop = true;
        AnimationChannel channel;
        channel.target = "spine";
        channel.times = {0.0f, 1.0f, 2.0f}; // a two-second lap that rises and comes back to where it began
        channel.values = {glm::vec4(0.0f), glm::vec4(0, 1, 0, 0), glm::vec4(0.0f)};
        breathe->channels.push_back(channel);
        breathe->RecalculateDuration();
        GameObject& rig = GameObject::Create("Rig");
        spine = &rig.CreateChild("spine");
        animator = &rig.AddComponent<Animator>();
        animator->SetClips({breathe});
        animator->SetController(AnimatorController::Character());
    }
    // Frames as the app runs them; returns the last demand's wait.
    double Run(double seconds) {
        double wait = 0.0;
        // The demand is asked for after each step because resting depends on it; a plain world.Run
        // leaves it out.
        for (double t = 0.0; t < seconds; t += testing_support::TestWorld::STEP) {
            world.Step();
            wait = world.World().DemandFrames().Wait();
        }
        return wait;
    }
    float SpineY() const { return spine->GetTransform().LocalPosition().y; }

    testing_support::TestWorld world{"ambient-rest"};
    GameObject* spine = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AmbientRestTest, ALoopAloneRestsAtTheEndOfItsLapAndATouchWakesIt) {
    constexpr double rest = engine::FrameDemand::AMBIENT_REST_SECONDS;
    EXPECT_NEAR(Run(rest - 1.0), 1.0 / engine::FrameDemand::AMBIENT_FRAME_RATE, 1e-9) << "still ambient";
    EXPECT_FALSE(world.World().AmbientResting());
    // The loop stops only at the end of a lap, which can come up to 2 s after the rest time is
    // reached. One second short plus 3 s covers exactly that.
    EXPECT_EQ(Run(3.0), engine::FrameDemand::NEVER) << "at rest, nothing asks for a frame";
    EXPECT_TRUE(world.World().AmbientResting());
    EXPECT_NEAR(SpineY(), 0.0f, 1e-4f) << "held where the lap joins its start";
    const float held = animator->StateTime();
    Run(5.0);
    // Compared exactly: at rest the state time must not advance at all.
    EXPECT_EQ(animator->StateTime(), held);

    engine::Input::PointerPressed({10.0f, 10.0f});
    EXPECT_GT(Run(0.5), 0.0);
    EXPECT_FALSE(world.World().AmbientResting());
    EXPECT_GT(animator->StateTime(), held) << "goes on from the pose it held";
    // The spine takes a second to rise to 1, so half a second after the touch it is well clear of
    // 0.2.
    EXPECT_GT(SpineY(), 0.2f);
}

TEST_F(AmbientRestTest, AnythingElseMovingKeepsTheLoopGoing) {
    // Its OnUpdate does nothing, yet having such a component in the world is enough to count as
    // movement.
    struct Mover final : engine::Component {
        void OnUpdate() override {}
    };
    GameObject::Create("Mover").AddComponent<Mover>();
    // A wait of 0 means the next frame is wanted at once.
    EXPECT_EQ(Run(engine::FrameDemand::AMBIENT_REST_SECONDS + 5.0), 0.0);
    EXPECT_FALSE(world.World().AmbientResting());
    const float before = animator->StateTime();
    Run(0.5);
    EXPECT_GT(animator->StateTime(), before);
}

TEST_F(AmbientRestTest, WithoutTheAppAskingNothingRests) {
    // The world's own Run, not the fixture's: the same length of time passes, but DemandFrames is
    // not called.
    world.Run(engine::FrameDemand::AMBIENT_REST_SECONDS + 5.0); // headless runs, tests, fixed frame times
    EXPECT_FALSE(world.World().AmbientResting());
}
