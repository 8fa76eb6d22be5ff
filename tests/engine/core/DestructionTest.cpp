// Deferred destruction and weak handles: self-destruction, destroying others mid-frame, double destroy.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Object;
using testing_support::TestWorld;

namespace {

// Destroys objects, components and whole families, then steps a TestWorld to see when handles go
// empty and how often OnDestroy runs. Destroy only queues its target, which lives on until the
// frame ends, so a Step stands between the request and the check. After that step a plain
// reference to the destroyed object dangles, and a Handle is the way to ask whether it is still
// there.
struct Counter : Component {
    void OnUpdate() override { ++updates; }
    void OnDestroy() override { ++destroyed; }
    int updates = 0;
    int destroyed = 0;
};

// Goes on reading its own field after asking for its owner's destruction, which works only because
// the request is carried out later.
struct SelfDestroyer : Component {
    void OnUpdate() override {
        Object::Destroy(&Owner());
        Object::Destroy(&Owner()); // twice in the same frame
        if (victim) {
            Object::Destroy(victim.Get());
        }
    }
    Handle<GameObject> victim;
};

} // namespace

TEST(DestructionTest, HandlesGoEmptyOnlyAfterTheFrameEnds) {
    TestWorld world("destroy-handles");
    GameObject& go = GameObject::Create("A");
    auto& counter = go.AddComponent<Counter>();
    Handle<GameObject> goHandle(&go);
    Handle<Counter> counterHandle(&counter);
    // Made from another handle and typed as the base class, it must still go empty together with
    // the one it came from.
    Handle<Component> asBase = counterHandle;
    Object::Destroy(&go);
    EXPECT_TRUE(goHandle);
    world.Step();
    EXPECT_FALSE(goHandle);
    EXPECT_FALSE(counterHandle);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(goHandle.Get(), nullptr);
}

TEST(DestructionTest, SelfAndOtherDestructionDuringUpdateIsSafe) {
    TestWorld world("destroy-self");
    GameObject& victim = GameObject::Create("Victim");
    auto& victimCounter = victim.AddComponent<Counter>();
    Handle<Counter> victimHandle(&victimCounter);
    GameObject& killer = GameObject::Create("Killer");
    killer.AddComponent<SelfDestroyer>().victim = &victim;
    Handle<GameObject> killerHandle(&killer);
    world.Step();
    EXPECT_FALSE(killerHandle);
    EXPECT_FALSE(victimHandle);
    world.Step(3); // nothing dangling is touched afterwards
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST(DestructionTest, DestroyingAComponentKeepsItsObject) {
    TestWorld world("destroy-component");
    GameObject& go = GameObject::Create("A");
    auto& counter = go.AddComponent<Counter>();
    world.Step();
    Object::Destroy(&counter);
    Object::Destroy(&counter);
    world.Step();
    EXPECT_EQ(go.GetComponent<Counter>(), nullptr);
    // The object outlives its component, so `go` may still be used after the step.
    EXPECT_EQ(go.Components().size(), 0u);
}

TEST(DestructionTest, OnDestroyRunsOnceEvenWhenParentAndChildAreBothDestroyed) {
    TestWorld world("destroy-nested");
    // A local struct cannot use the function's ordinary locals, hence the static. It keeps its
    // value if the test is repeated in one process, hence the reset on the next line.
    static int destroyedCount;
    destroyedCount = 0;
    struct Probe : Component {
        void OnDestroy() override { ++destroyedCount; }
    };
    GameObject& parent = GameObject::Create("P");
    GameObject& child = parent.CreateChild("C");
    child.AddComponent<Probe>();
    parent.AddComponent<Probe>();
    // The child is reached three ways: by two requests of its own and through its parent. With one
    // Probe on each object the count must still be 2.
    Object::Destroy(&child);
    Object::Destroy(&parent);
    Object::Destroy(&child);
    world.Step();
    EXPECT_EQ(destroyedCount, 2);
}

TEST(DestructionTest, TimedDestroyUsesGameTime) {
    TestWorld world("destroy-timed");
    GameObject& go = GameObject::Create("A");
    Handle<GameObject> handle(&go);
    Object::Destroy(&go, 0.5f);
    // The two runs fall on either side of the 0.5 s deadline: 0.4 s, then 0.6 s in total.
    world.Run(0.4);
    EXPECT_TRUE(handle);
    world.Run(0.2);
    EXPECT_FALSE(handle);
}

TEST(DestructionTest, ReparentingKeepsTheWorldPose) {
    TestWorld world("reparent");
    GameObject& a = GameObject::Create("A");
    a.GetTransform().SetPosition({1, 2, 3});
    a.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& b = GameObject::Create("B");
    b.GetTransform().SetPosition({5, 0, 0});
    // B stays at x = 5 in the world, so under A, at x = 1 with scale 2, its local x becomes (5 -
    // 1) / 2 = 2. Its local scale has to halve to keep the world scale at 1.
    b.SetParent(&a);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_NEAR(b.GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().LossyScale().x, 1.0f, 1e-5f);
    a.SetParent(&b); // a cycle is refused
    EXPECT_EQ(a.Parent(), nullptr);
    Handle<GameObject> hb(&b);
    Object::Destroy(&a);
    world.Step();
    EXPECT_FALSE(hb); // children go with their parent
}
