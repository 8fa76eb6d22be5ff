// When the next frame is needed: the decision itself (deadlines in game and real time, the time scale,
// ambient motion) and what a world reports for each kind of pending work, so a still screen sleeps exactly
// when nothing waits for a frame.
#include "engine/core/FrameDemand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks how long the game may sleep before its next frame, first on a FrameDemand filled by hand,
// then on a world holding one kind of pending work at a time. Both are read through Wait(), in
// real seconds: 0 asks for a frame at once and NEVER says that nothing is waiting. Components,
// routines, timers, tweens and scene switches add their demands when the world's DemandFrames() is
// called, and the shortest wait wins. Deadlines in game time depend on the time scale, while those
// in real time do not.
constexpr double NEVER = FrameDemand::NEVER;

TEST(FrameDemand, TheEarliestDemandWinsInRealSeconds) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<void(FrameDemand&)> ask;
        double wait;
        // True for demands that are due now or ambient, false while the earliest one is a deadline
        // still ahead.
        bool moving;
        const char* reason;
    };
    // The demand is made at game time 10 and real time 100.
    const std::vector<Case> cases = {
        {"nothing asked", 1.0f, [](FrameDemand&) {}, NEVER, false, ""},
        {"now", 1.0f, [](FrameDemand& d) { d.Now("tween"); }, 0.0, true, "tween"},
        {"game deadline", 1.0f, [](FrameDemand& d) { d.AtGameTime(12.0, "wait"); }, 2.0, false, "wait"},
        {"game deadline, half speed", 0.5f, [](FrameDemand& d) { d.AtGameTime(12.0, "wait"); }, 4.0, false,
         "wait"},
        {"game deadline, frozen", 0.0f, [](FrameDemand& d) { d.AtGameTime(12.0, "wait"); }, NEVER, false, ""},
        {"game deadline passed, frozen", 0.0f, [](FrameDemand& d) { d.AtGameTime(9.0, "late"); }, 0.0, true,
         "late"},
        {"real deadline, frozen", 0.0f, [](FrameDemand& d) { d.AtRealTime(101.5, "popup"); }, 1.5, false,
         "popup"},
        {"real deadline passed", 1.0f, [](FrameDemand& d) { d.AtRealTime(99.0, "late"); }, 0.0, true, "late"},
        {"earliest of several", 1.0f,
         [](FrameDemand& d) {
             // The waits are 103 - 100 = 3, 11 - 10 = 1 and 5 seconds. The middle one is shortest,
             // so it gives both the wait and the reason, wherever it stands in the order.
             d.AtRealTime(103.0, "call");
             d.AtGameTime(11.0, "routine");
             d.After(5.0, "deadline");
         },
         1.0, false, "routine"},
        {"ambient", 1.0f, [](FrameDemand& d) { d.Ambient("waves"); }, 1.0 / FrameDemand::AMBIENT_FRAME_RATE,
         true, "waves"},
        {"ambient and a later deadline", 1.0f,
         [](FrameDemand& d) {
             // This deadline is 10 seconds off, far beyond one ambient frame, so the ambient
             // interval decides.
             d.AtGameTime(20.0, "wait");
             d.Ambient("waves");
         },
         1.0 / FrameDemand::AMBIENT_FRAME_RATE, true, "waves"},
        {"now beats ambient", 1.0f,
         [](FrameDemand& d) {
             // Asking first gives no priority: the later demand has a shorter wait and takes over
             // the reason as well.
             d.Ambient("waves");
             d.Now("input");
         },
         0.0, true, "input"},
        {"first of equals is named", 1.0f,
         [](FrameDemand& d) {
             // An equal wait does not replace the reason already held.
             d.Now("first");
             d.Now("second");
         },
         0.0, true, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game deadline is divided by the time scale: at half speed, (12 - 10) / 0.5 = 4 real
        // seconds. At scale 0 a future deadline never comes, but one already passed, such as 9,
        // still asks for a frame now.
        FrameDemand demand(10.0, 100.0, c.timeScale);
        c.ask(demand);
        EXPECT_DOUBLE_EQ(demand.Wait(), c.wait);
        EXPECT_EQ(demand.Moving(), c.moving);
        EXPECT_EQ(demand.Reason(), c.reason);
    }
}

TEST(FrameDemand, ExplainingNamesEveryoneWhoNeedsTheNextFrame) {
    // The last argument turns on explaining, which collects the names of all who need the very
    // next frame. "later" is left out because its deadline is 3 seconds away, and "tween" appears
    // once though it asks twice.
    FrameDemand demand(0.0, 0.0, 1.0f, true);
    demand.AtGameTime(3.0, "later");
    demand.Now("tween");
    demand.Now("animation");
    demand.Now("tween");
    EXPECT_FALSE(demand.Settled()) << "an explaining demand asks everyone";
    EXPECT_EQ(demand.Reason(), "tween, animation");
}

// Overrides OnUpdate without saying when it needs a frame, so the world has to assume every frame
// and the wait is 0.
struct Updater : Component {
    void OnUpdate() override {}
};

// Updates every frame but says when it really needs one.
struct Quiet : Component {
    // Left at NEVER, the component adds nothing to the demand and lets the world sleep in spite of
    // its OnUpdate.
    double wakeIn = NEVER;
    void OnUpdate() override {}
    void DemandFrames(FrameDemand& demand) const override {
        if (wakeIn != NEVER) {
            demand.After(wakeIn, "quiet");
        }
    }
};

// Has one routine for each kind of wait. `resumed` goes up only when a routine gets past its last
// wait, so it tells a finished wait from a pending one.
struct Waiter : Component {
    bool flag = false;
    int resumed = 0;
    Routine Game(float s) {
        co_await WaitSeconds{s};
        ++resumed;
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        ++resumed;
    }
    // The condition can turn true at any moment and has no deadline, so it must be tested on each
    // frame. The lambda holds `this`, so the component must outlive the wait.
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        ++resumed;
    }
    // Two waits, so that one is still pending after the single step the test takes once the
    // routine has started.
    Routine Frames() {
        co_await NextFrame{};
        co_await NextFrame{};
        ++resumed;
    }
};

// Each case in a fresh world with one object: after a frame (so what was made has joined and started), how
// long the world can wait for the next one.
TEST(WorldFrameDemand, EachKindOfPendingWorkAsksForItsFrame) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> make;
        double wait;
    };
    const std::vector<Case> cases = {
        {"nothing", [](GameObject&) {}, NEVER},
        {"a component that updates", [](GameObject& o) { o.AddComponent<Updater>(); }, 0.0},
        {"one that updates on an inactive object",
         [](GameObject& o) {
             o.AddComponent<Updater>();
             o.SetActive(false);
         },
         NEVER},
        {"one that says when", [](GameObject& o) { o.AddComponent<Quiet>().wakeIn = 0.75; }, 0.75},
        {"a game-time wait",
         [](GameObject& o) {
             auto& w = o.AddComponent<Waiter>();
             w.StartRoutine(w.Game(2.0f));
         },
         2.0},
        {"a game-time wait at half speed",
         [](GameObject& o) {
             // Two game seconds at half speed take 2 / 0.5 = 4 real seconds.
             Time::SetTimeScale(0.5f);
             auto& w = o.AddComponent<Waiter>();
             w.StartRoutine(w.Game(2.0f));
         },
         4.0},
        {"a game-time wait in a frozen game",
         [](GameObject& o) {
             Time::SetTimeScale(0.0f);
             auto& w = o.AddComponent<Waiter>();
             w.StartRoutine(w.Game(2.0f));
         },
         NEVER},
        {"a real-time wait in a frozen game",
         [](GameObject& o) {
             // The frozen game clock does not hold this wait back, as it is measured in real time.
             Time::SetTimeScale(0.0f);
             auto& w = o.AddComponent<Waiter>();
             w.StartRoutine(w.Real(1.5f));
         },
         1.5},
        {"a condition",
         [](GameObject& o) {
             auto& w = o.AddComponent<Waiter>();
             w.StartRoutine(w.Until());
         },
         0.0},
        {"frame waits",
         [](GameObject& o) {
             auto& w = o.AddComponent<Waiter>();
             w.StartRoutine(w.Frames());
         },
         0.0},
        {"a scheduled call", [](GameObject& o) { o.AddComponent<Waiter>().Schedule(3.0f, [] {}); }, 3.0},
        {"a scheduled call on real time",
         [](GameObject& o) {
             Time::SetTimeScale(0.0f);
             // The final `true` puts the call on real time, without which the zero time scale
             // would hold it for good.
             o.AddComponent<Waiter>().Schedule(
                 0.5f, [] {}, true);
         },
         0.5},
        {"a timed destruction", [](GameObject& o) { Object::Destroy(&o, 5.0f); }, 5.0},
        {"a tween", [](GameObject&) { TweenManager::Current().Timer(10.0f); }, 0.0},
        {"a scene switch", [](GameObject&) { World::Current().Scenes().LoadScene(0); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case also keeps a time scale of 0.5 or 0 from leaking into the next
        // one.
        TestWorld world("frame-demand");
        // Gives LoadScene(0) a scene to find.
        world.World().Scenes().SetBuildList({SceneDefinition{"Empty", [](Scene&) {}, nullptr}});
        GameObject& object = GameObject::Create("Thing");
        world.Step();
        c.make(object);
        // A step would carry out the scene switch and leave nothing pending, so that case is asked
        // before one. The std::string makes this a comparison of text and not of pointers.
        world.Step(c.name == std::string("a scene switch") ? 0 : 1);
        FrameDemand demand = world.World().DemandFrames();
        // Deadlines are made a frame before the question: allow for that frame's time.
        if (c.wait == NEVER || c.wait == 0.0) {
            // These two answers do not shrink as time passes, so they are compared exactly.
            EXPECT_EQ(demand.Wait(), c.wait);
        } else {
            EXPECT_NEAR(demand.Wait(), c.wait, 2 * TestWorld::STEP);
        }
    }
}

// A still wait is skipped on the clock, not stepped: the routine that waited wakes on the first frame after,
// and that frame's time is an ordinary frame's.
TEST(WorldFrameDemand, SleepingThroughAWaitEndsItOnTheNextFrame) {
    TestWorld world("frame-demand");
    auto& waiter = GameObject::Create("Thing").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Game(2.0f));
    world.Step();
    double wait = world.World().DemandFrames().Wait();
    // Slightly under 2 seconds is left, because the step above has already used some of the wait.
    ASSERT_GT(wait, 1.9);
    // Skip moves the clock but runs no routines, so the waiter is still asleep until the next
    // Step.
    world.World().GetClock().Skip(wait);
    EXPECT_EQ(waiter.resumed, 0);
    world.Step();
    EXPECT_EQ(waiter.resumed, 1);
    // The skipped seconds must not show up as one huge frame, or whatever moves by DeltaTime would
    // leap.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), static_cast<float>(TestWorld::STEP));
    EXPECT_EQ(world.World().DemandFrames().Wait(), NEVER);
}

} // namespace
