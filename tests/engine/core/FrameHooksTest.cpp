// The world's hook lists: only components with an OnUpdate or OnLateUpdate are called for it, every list
// keeps (execution order, creation) however components join and leave, and one leaving in the middle of a
// walk is skipped without disturbing the rest.
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Component;
using engine::GameObject;
using testing_support::TestWorld;

namespace {

std::vector<std::string> calls;

struct Reacting : Component {
    void OnStart() override { calls.push_back("start:" + Owner().Name()); }
};

struct Ordered : Component {
    explicit Ordered(int order = 0) : order(order) {}
    int ExecutionOrder() const override { return order; }
    void OnUpdate() override { calls.push_back("update:" + Owner().Name()); }
    int order;
};

struct LateOnly : Component {
    void OnLateUpdate() override { calls.push_back("late:" + Owner().Name()); }
};

// Its override is out of AddComponent's sight: it must still be called.
class Hidden : public Component {
    void OnUpdate() override { calls.push_back("update:" + Owner().Name()); }
};

// Destroys its victim and disables another as it updates; both go before their turn.
struct Spoiler : Component {
    int ExecutionOrder() const override { return -1; }
    void OnUpdate() override {
        if (victim != nullptr) {
            engine::Object::Destroy(victim);
            victim = nullptr;
            sleeper->SetEnabled(false);
        }
    }
    Component* victim = nullptr;
    Component* sleeper = nullptr;
};

TEST(FrameHooks, OnlyComponentsWithTheHookAreCalledForIt) {
    TestWorld world;
    calls.clear();
    GameObject::Create("R").AddComponent<Reacting>();
    GameObject::Create("U").AddComponent<Ordered>();
    GameObject::Create("L").AddComponent<LateOnly>();
    GameObject::Create("H").AddComponent<Hidden>();
    world.Step();
    EXPECT_EQ(world.World().ComponentCount(), 4u);
    EXPECT_EQ(world.World().UpdatingCount(), 2u);     // U, and H whose override it cannot see
    EXPECT_EQ(world.World().LateUpdatingCount(), 1u); // L
    EXPECT_EQ(calls, (std::vector<std::string>{"start:R", "update:U", "update:H", "late:L"}));
}

TEST(FrameHooks, ListsKeepExecutionOrderThenCreationAsComponentsComeAndGo) {
    TestWorld world;
    calls.clear();
    std::vector<Component*> made;
    const int orders[] = {5, 0, -3, 5, 0, 7, -3};
    for (size_t i = 0; i < std::size(orders); ++i) {
        made.push_back(&GameObject::Create("c" + std::to_string(i)).AddComponent<Ordered>(orders[i]));
    }
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"update:c2", "update:c6", "update:c1", "update:c4",
                                               "update:c0", "update:c3", "update:c5"}));
    // The last of its order (c6), the first of all (c2) and one in the middle (c0) leave; newcomers join.
    for (size_t i : {6u, 2u, 0u}) {
        engine::Object::Destroy(&made[i]->Owner());
    }
    world.Step();
    GameObject::Create("n1").AddComponent<Ordered>(-3);
    GameObject::Create("n2").AddComponent<Ordered>(5);
    GameObject::Create("n3").AddComponent<Ordered>(6);
    calls.clear();
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"update:n1", "update:c1", "update:c4", "update:c3",
                                               "update:n2", "update:n3", "update:c5"}));
}

TEST(FrameHooks, AComponentDestroyedOrDisabledDuringTheWalkIsNotCalledAfterIt) {
    TestWorld world;
    calls.clear();
    auto& spoiler = GameObject::Create("S").AddComponent<Spoiler>();
    auto& victim = GameObject::Create("V").AddComponent<Ordered>();
    auto& sleeper = GameObject::Create("Z").AddComponent<Ordered>();
    GameObject::Create("K").AddComponent<Ordered>();
    world.Step();
    calls.clear();
    spoiler.victim = &victim;
    spoiler.sleeper = &sleeper;
    world.Step();
    // Destruction waits for the frame's end, so the victim still runs this frame; the disabled one does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"update:V", "update:K"}));
    calls.clear();
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"update:K"}));
    EXPECT_EQ(world.World().UpdatingCount(), 3u); // S, Z (disabled, back when enabled) and K
}

} // namespace
