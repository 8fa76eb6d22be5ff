// Hook order of components: creation, enable, first frame, every frame, disable, destruction, execution
// order.
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Component;
using engine::GameObject;
using testing_support::TestWorld;

namespace {

// Every Recorder appends here, so one list holds the interleaving of hooks across objects.
// Comparing it whole checks order, count and absence of extra calls at once.
std::vector<std::string> events;

// Turns each hook call into a "tag.hook" string. The tag is read when the hook runs, not when the
// component is built, so a tag changed before a deferred hook shows up in the events.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag, int order = 0) : tag(std::move(tag)), order(order) {}
    int ExecutionOrder() const override { return order; }
    void OnCreate() override { events.push_back(tag + ".create"); }
    void OnEnable() override { events.push_back(tag + ".enable"); }
    void OnStart() override { events.push_back(tag + ".start"); }
    void OnUpdate() override { events.push_back(tag + ".update"); }
    void OnLateUpdate() override { events.push_back(tag + ".late"); }
    void OnDisable() override { events.push_back(tag + ".disable"); }
    void OnDestroy() override { events.push_back(tag + ".destroy"); }
    std::string tag;
    int order;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list is a global that outlasts each test, so leftovers from the previous one would break
    // the exact comparisons.
    void SetUp() override { events.clear(); }
    // GameObject::Create takes no world argument, so this one has to exist before a test body
    // creates objects.
    TestWorld world{"lifecycle"};
};

} // namespace

TEST_F(LifecycleTest, CreationRunsBeforeTheFirstFrameAndStartRunsOnce) {
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Recorder>("a");
    // No frame has run yet: both hooks are done by the time AddComponent returns.
    EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.enable"}));
    world.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late",
                                                "a.update", "a.late"}));
}

TEST_F(LifecycleTest, BuildScopeDefersHooksUntilFieldsAreSet) {
    {
        // The inner block matters: the scope's end at its closing brace lets the held hooks run,
        // and the check after it takes no step.
        engine::World::BuildScope scope(world.World());
        GameObject& go = GameObject::Create("A");
        auto& r = go.AddComponent<Recorder>("a");
        EXPECT_TRUE(events.empty());
        // Had the hooks run inside AddComponent, the events would read "a.create" and "a.enable".
        r.tag = "set";
    }
    EXPECT_EQ(events, (std::vector<std::string>{"set.create", "set.enable"}));
}

TEST_F(LifecycleTest, ActivationChangesEnableAndDisableTheSubtree) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = parent.CreateChild("C");
    // Switched off before the component exists, so the Recorder is added into an already inactive
    // hierarchy.
    parent.SetActive(false);
    child.AddComponent<Recorder>("c"); // inactive: no hooks yet
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    // The owed create hook arrives with the first activation, inside SetActive and before any
    // frame.
    EXPECT_EQ(events, (std::vector<std::string>{"c.create", "c.enable"}));
    events.clear();
    parent.SetActive(false);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"c.disable"})); // no update while inactive
    events.clear();
    parent.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.enable"})); // created only once
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartOrUpdateUntilEnabled) {
    GameObject& go = GameObject::Create("A");
    auto& r = go.AddComponent<Recorder>("a");
    // Disabled before its first frame, so OnStart is still owed; it is delivered in the first
    // frame after enabling, while create is not repeated.
    r.SetEnabled(false);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.enable", "a.disable"}));
    events.clear();
    r.SetEnabled(true);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, ExecutionOrderBeatsCreationOrder) {
    // The object with order 10 is made first and the one with -10 second, so the two orderings
    // disagree; the lower number has to win.
    GameObject::Create("Late").AddComponent<Recorder>("late", 10);
    GameObject::Create("Early").AddComponent<Recorder>("early", -10);
    events.clear();
    world.Step();
    // Phases span the whole frame: both starts, then both updates, then both late updates, each
    // phase sorted by execution order.
    EXPECT_EQ(events, (std::vector<std::string>{"early.start", "late.start", "early.update", "late.update",
                                                "early.late", "late.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void OnUpdate() override {
            // Without the guard each frame would add another Recorder.
            if (!spawned) {
                spawned = true;
                Owner().AddComponent<Recorder>("spawned");
            }
        }
        bool spawned = false;
    };
    GameObject::Create("A").AddComponent<Spawner>();
    world.Step();
    // Create and enable run inside the AddComponent call, but the rest of that frame, late update
    // included, passes the newcomer by.
    EXPECT_EQ(events, (std::vector<std::string>{"spawned.create", "spawned.enable"}));
    world.Step();
    EXPECT_EQ(events.back(), "spawned.late");
    EXPECT_NE(std::find(events.begin(), events.end(), "spawned.start"), events.end());
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAtFrameEnd) {
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Recorder>("a");
    go.CreateChild("B").AddComponent<Recorder>("b");
    // Uses up the start hooks, so that the list checked below holds only the last frame and the
    // destruction.
    world.Step();
    events.clear();
    engine::Object::Destroy(&go);
    EXPECT_TRUE(go.IsDestroying());
    EXPECT_TRUE(events.empty()); // deferred
    world.Step();
    // The frame still updates both, then destruction runs parent first, children after.
    EXPECT_EQ(events, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late", "a.disable",
                                                "a.destroy", "b.disable", "b.destroy"}));
}

TEST_F(LifecycleTest, FindByNameAndPathSeesOnlyActiveObjects) {
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& panel = canvas.CreateChild("Panel");
    panel.CreateChild("Button");
    // A bare name is found at any depth; Button sits two levels below the root. With slashes, Find
    // follows the path from the root, whereas FindChild starts below its own object.
    EXPECT_EQ(GameObject::Find("Button"), panel.FindChild("Button"));
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), panel.FindChild("Button"));
    EXPECT_EQ(canvas.FindChild("Panel/Button")->Name(), "Button");
    EXPECT_EQ(canvas.FindChild("Panel/Nope"), nullptr);
    panel.SetActive(false);
    // Button's own flag is still on; its inactive parent is enough to hide it from Find.
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_NE(canvas.FindChild("Panel/Button"), nullptr); // children are found by path even when inactive
}

TEST_F(LifecycleTest, GetComponentFindsByTypeIncludingChildrenAndParents) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = root.CreateChild("Child");
    auto& rec = child.AddComponent<Recorder>("r");
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rec);
    // The upward search begins at the object itself, since the Recorder sits on child and not on
    // root.
    EXPECT_EQ(child.GetComponentInParent<Recorder>(), &rec);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    // The argument true lets the search include inactive objects.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &rec);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    struct Listener : Component {
        void OnPause(bool paused) override { pauses.push_back(paused); }
        void OnQuit() override { quit = true; }
        std::vector<bool> pauses;
        bool quit = false;
    };
    auto& l = GameObject::Create("L").AddComponent<Listener>();
    world.Step();
    world.World().BroadcastPause(true);
    world.World().BroadcastPause(false);
    world.World().BroadcastQuit();
    // Broadcasts call the hooks directly: the results are there with no step in between.
    EXPECT_EQ(l.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(l.quit);
}
