// Routines and scheduled calls: waits of every kind, time scale, nesting, stopping, owner destruction.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Each routine writes to the log at the points where it runs or resumes, so the log shows how far
// it got and in which order. The tests read it between steps.
struct Runner : Component {
    std::vector<std::string> log;

    Routine Frames() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("frame1");
        co_await NextFrame{};
        log.push_back("frame2");
    }
    Routine GameWait(float s) {
        co_await WaitSeconds{s};
        log.push_back("game");
    }
    Routine RealWait(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real");
    }
    // Only the pointer is copied into the routine, so the bool has to outlive the wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until");
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await WaitSeconds{0.1f};
        log.push_back("child-end");
    }
    // Contains no wait; the co_return is what makes this function a coroutine.
    Routine InstantChild() {
        log.push_back("instant");
        co_return;
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent-after-child");
        co_await InstantChild();
        log.push_back("parent-end");
    }
    // Never ends by itself, so a handle that reports it as not running proves it was stopped or
    // never started.
    Routine Forever() {
        while (true) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    TestWorld world{"routines"};
    // Declared after the world because members are built in order and Create needs the world to be
    // there.
    Runner& runner = GameObject::Create("R").AddComponent<Runner>();
};

} // namespace

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    runner.StartRoutine(runner.Frames());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin"}));
    world.Step();
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "frame1"}));
    world.Step();
    // The routine ended in the second step; a third one must add nothing.
    world.Step();
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "frame1", "frame2"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    runner.StartRoutine(runner.GameWait(0.5f));
    runner.StartRoutine(runner.RealWait(0.5f));
    Time::SetTimeScale(0.0f);
    // One second is longer than both 0.5 second waits, yet only the real one may end while game
    // time stands still.
    world.Run(1.0);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    world.Run(0.6);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, GameWaitEndsAfterItsDuration) {
    runner.StartRoutine(runner.GameWait(0.5f));
    // The two runs bracket the 0.5 second wait: 0.45 falls short of it, 0.45 + 0.1 = 0.55 is past
    // it.
    world.Run(0.45);
    EXPECT_TRUE(runner.log.empty());
    world.Run(0.1);
    EXPECT_EQ(runner.log.size(), 1u);
}

TEST_F(RoutineTest, WaitUntilResumesWhenTheConditionHolds) {
    bool flag = false;
    auto handle = runner.StartRoutine(runner.Until(&flag));
    world.Step(5);
    EXPECT_TRUE(handle.IsRunning());
    flag = true;
    world.Step();
    EXPECT_EQ(runner.log, (std::vector<std::string>{"until"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    runner.StartRoutine(runner.Parent());
    // StartRoutine runs through the nested call too: Parent enters Child at once, and both stop at
    // Child's wait.
    EXPECT_EQ(runner.log, (std::vector<std::string>{"child-begin"}));
    world.Run(0.3);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"child-begin", "child-end", "parent-after-child",
                                                    "instant", "parent-end"}));
}

TEST_F(RoutineTest, StopOneStopAllAndDeactivation) {
    auto a = runner.StartRoutine(runner.Forever());
    world.Step(2);
    runner.StopRoutine(a);
    world.Step(2);
    // Two ticks from the two steps before the stop, none from the two after it.
    EXPECT_EQ(runner.log.size(), 2u);
    EXPECT_FALSE(a.IsRunning());

    runner.StartRoutine(runner.Forever());
    runner.StartRoutine(runner.Parent());
    // Stopped before any step: Forever has not passed its first wait and logged nothing, while
    // Parent had already entered Child. That makes 2 + 1 = 3 entries.
    runner.StopAllRoutines();
    world.Step(30);
    EXPECT_EQ(runner.log.size(), 3u); // only "child-begin" was added

    auto b = runner.StartRoutine(runner.Forever());
    runner.Owner().SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    // Starting on an inactive object still returns a handle that can be asked, but one that is not
    // running.
    EXPECT_FALSE(runner.StartRoutine(runner.Forever()).IsRunning()); // inactive objects run none
}

TEST_F(RoutineTest, OwnerDestructionStopsItsRoutines) {
    auto h = runner.StartRoutine(runner.Parent());
    Object::Destroy(&runner.Owner());
    world.Step(30);
    EXPECT_FALSE(h.IsRunning());
    // The count also covers the nested Child routine that Parent was waiting for, so neither may
    // be left behind.
    EXPECT_EQ(world.World().Routines().Count(), 0u);
}

TEST_F(RoutineTest, ScheduledCallsRunOnceAndCanBeCancelled) {
    int ran = 0, cancelled = 0, realRan = 0;
    runner.Schedule(0.5f, [&] { ++ran; });
    int id = runner.Schedule(0.5f, [&] { ++cancelled; });
    // The last argument true makes the delay count real time, so this call runs while the time
    // scale is zero.
    runner.Schedule(
        0.5f, [&] { ++realRan; }, true);
    runner.CancelScheduled(id);
    Time::SetTimeScale(0.0f);
    world.Run(1.0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(realRan, 1);
    Time::SetTimeScale(1.0f);
    // The frozen call keeps its delay and runs once time moves again; the cancelled one stays
    // silent.
    world.Run(1.0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelled, 0);

    runner.Schedule(0.1f, [&] { ++ran; });
    runner.Schedule(0.2f, [&] { ++ran; });
    EXPECT_TRUE(runner.HasScheduled());
    runner.CancelAllScheduled();
    EXPECT_FALSE(runner.HasScheduled());
    // Half a second covers both delays of 0.1 and 0.2, so a surviving call would have raised the
    // count.
    world.Run(0.5);
    EXPECT_EQ(ran, 1);
}

TEST_F(RoutineTest, ScheduledCallOfADestroyedComponentIsDropped) {
    int ran = 0;
    runner.Schedule(0.1f, [&] { ++ran; });
    // Destroys the component alone; its GameObject stays.
    Object::Destroy(&runner);
    world.Run(0.5);
    EXPECT_EQ(ran, 0);
}

// A wait whose condition captures something with a destructor: compilers that destroy co_await temporaries
// twice (GCC 12) free the captured handle early; ASan catches it here.
TEST_F(RoutineTest, WaitConditionsMayCaptureOwningValues) {
    struct Waiter : Component {
        Routine Wait(std::shared_ptr<int> value, std::shared_ptr<bool> flag) {
            // The flag starts out false, so the condition and its two captured pointers have to
            // stay alive across frames while the routine is suspended.
            co_await WaitUntil{[value, flag] { return *flag && *value == 3; }};
            // The value is 3, so this condition is false from the start and the wait has nothing
            // to hold for.
            co_await WaitWhile{[value] { return *value == 0; }};
            result = *value;
        }
        int result = 0;
    };
    auto& waiter = runner.Owner().AddComponent<Waiter>();
    auto value = std::make_shared<int>(3);
    auto flag = std::make_shared<bool>(false);
    waiter.StartRoutine(waiter.Wait(value, flag));
    world.Step(2);
    *flag = true;
    world.Step(3);
    EXPECT_EQ(waiter.result, 3);
    // Parameters and captures each held a copy; one remaining owner, the local above, shows that
    // all of them were released.
    EXPECT_EQ(value.use_count(), 1);
}
