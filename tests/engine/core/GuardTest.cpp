// Guards: a refused call logs one line naming the check and the caller's mistake, and the frame goes on.
#include "engine/core/Guard.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Misuses the engine on purpose and reads the captured log to see how each guard answers.
// ENGINE_GUARD_RETURN tests its condition and, when that fails, logs the message with the
// condition's text and place and returns the given value; here an odd number gives -1 and the
// division is not reached. Mistakes that leave no value to return end the process instead, and are
// checked as death tests.
int Halve(int value) {
    ENGINE_GUARD_RETURN(value % 2 == 0, -1, "Cannot halve " + std::to_string(value) + ".");
    return value / 2;
}

TEST(Guard, RefusesWithOneLineThatNamesTheCheckAndGoesQuietAfterTheLimit) {
    LogCapture log;
    EXPECT_EQ(Halve(8), 4);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Halve(3), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The match stops at the colon before the line number, so the function can move within the
    // file without breaking the test.
    EXPECT_NE(
        log.Lines()[0].find("Cannot halve 3. [value % 2 == 0 failed at tests/engine/core/GuardTest.cpp:"),
        std::string::npos)
        << log.Lines()[0];
    for (int i = 0; i < 3 * engine::guard::GUARD_LOG_LIMIT; ++i) {
        EXPECT_EQ(Halve(5), -1);
    }
    // The limit belongs to the guard and not to the message: the one failure with 3 and those with
    // 5 are counted together.
    EXPECT_EQ(log.Count("Cannot halve"), engine::guard::GUARD_LOG_LIMIT);
    EXPECT_EQ(log.Count("Further failures of this guard are not logged"), 1);
}

TEST(Guard, MisusesOfTheEngineAreLoggedAndTheWorldRunsOn) {
    TestWorld world;
    LogCapture log;
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = parent.CreateChild("Child");
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    // The refusal comes before anything is changed, so the existing link between the two is
    // intact.
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_TRUE(log.Contains("Cannot parent 'Parent' to 'Child': it is its own descendant."));

    auto& bare = GameObject::Create("Bare").AddComponent<engine::Animator>();
    bare.Play("Idle");
    EXPECT_TRUE(log.Contains("Animator on 'Bare' has no controller to play 'Idle'."));
    auto& animator = GameObject::Create("Dancer").AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorController::Character());
    animator.Play("Moonwalk");
    animator.CrossFade("Moonwalk", 0.2f);
    // Play and CrossFade refuse an unknown state with the same text, one line for each call.
    EXPECT_EQ(log.Count("Animator on 'Dancer' has no state 'Moonwalk'."), 2);
    world.Step(2);
    // A valid state still plays after the two refusals, so they left the animator usable.
    animator.Play("Fall");
    world.Step(2);
    EXPECT_EQ(animator.CurrentState(), "Fall");
}

using GuardDeathTest = ::testing::Test;

TEST_F(GuardDeathTest, WhatCannotBeRefusedStopsWithAMessage) {
    // In this style the child process runs the test program afresh up to the death statement,
    // which is more reliable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Must come before the TestWorld below is made, since it needs a moment with no world.
    EXPECT_DEATH(engine::World::Current(), "World::Current\\(\\) was called with no world");
#ifndef NDEBUG
    // The check on dereferencing is expected only in builds without NDEBUG, so this part is left
    // out of the others.
    TestWorld world;
    engine::Handle<GameObject> handle(&GameObject::Create("Gone"));
    engine::Object::Destroy(handle.Get());
    world.Step();
    EXPECT_DEATH((void)*handle, "Dereferenced an empty handle");
#endif
}

} // namespace
