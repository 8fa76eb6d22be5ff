// Scene switching: next-frame loads, survivors, background loads holding at 0.9, the loaded notification.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "tests/support/TestWorld.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using engine::GameObject;
using engine::Handle;
using engine::Scene;
using engine::SceneDefinition;
using engine::SceneLoad;
using testing_support::TestWorld;

namespace {

struct Marker : engine::Component {
    void OnCreate() override { createdWithName = Owner().Name(); }
    std::string createdWithName;
};

std::vector<SceneDefinition> TwoScenes(std::atomic<bool>* releasePreload = nullptr) {
    std::vector<SceneDefinition> scenes;
    scenes.push_back({"First", [](Scene& s) { s.CreateObject("FirstThing"); }, nullptr});
    SceneDefinition second{"Second",
                           [](Scene& s) {
                               GameObject& go = s.CreateObject("SecondThing");
                               go.AddComponent<Marker>();
                               go.SetName("Renamed"); // hooks run after the builder returns
                           },
                           nullptr};
    if (releasePreload != nullptr) {
        second.preload = [releasePreload](const SceneLoad::Report& report) -> SceneLoad::Commit {
            report(0.5f);
            while (!releasePreload->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return nullptr;
        };
    }
    scenes.push_back(second);
    return scenes;
}

// Steps frames while a worker thread gets on; bounded so a stuck worker fails the test instead of hanging it.
bool StepWhileWaiting(TestWorld& world, const std::function<bool()>& condition) {
    for (int i = 0; i < 10000 && !condition(); ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

} // namespace

TEST(SceneTest, LoadTakesEffectNextFrameAndKeepsSurvivors) {
    TestWorld world("scenes");
    auto& manager = world.World().Scenes();
    manager.SetBuildList(TwoScenes());
    int loadedCount = 0;
    std::string lastLoaded;
    manager.AddSceneLoadedListener([&](Scene& s) {
        ++loadedCount;
        lastLoaded = s.Name();
    });
    manager.LoadScene(0);
    EXPECT_EQ(GameObject::Find("FirstThing"), nullptr);
    world.Step();
    ASSERT_NE(GameObject::Find("FirstThing"), nullptr);
    EXPECT_EQ(manager.ActiveSceneIndex(), 0);

    GameObject& keeper = GameObject::Create("Keeper");
    GameObject& keeperChild = keeper.CreateChild("KeeperChild");
    keeperChild.SurviveSceneLoads(); // moves its root
    Handle<GameObject> first(GameObject::Find("FirstThing"));
    manager.LoadScene(1);
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper/KeeperChild"), nullptr);
    GameObject* second = GameObject::Find("Renamed");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Marker>()->createdWithName, "Renamed");
    EXPECT_EQ(loadedCount, 2);
    EXPECT_EQ(lastLoaded, "Second");
    EXPECT_EQ(manager.ActiveSceneIndex(), 1);
}

TEST(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    TestWorld world("scenes-unknown");
    testing_support::LogCapture log;
    world.World().Scenes().SetBuildList(TwoScenes());
    world.World().Scenes().LoadScene(7);
    world.Step();
    EXPECT_TRUE(log.Contains("Failed to load scene '7'"));
    EXPECT_EQ(world.World().Scenes().ActiveSceneIndex(), -1);
}

TEST(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    TestWorld world("scenes-async");
    std::atomic<bool> release{false};
    world.World().Scenes().SetBuildList(TwoScenes(&release));
    auto load = world.World().Scenes().LoadSceneAsync(1);
    ASSERT_TRUE(load);
    load->SetAllowActivation(false);
    EXPECT_TRUE(StepWhileWaiting(world, [&] { return load->Progress() >= 0.45f; }));
    EXPECT_LT(load->Progress(), 0.9f);
    release = true;
    EXPECT_TRUE(StepWhileWaiting(world, [&] { return load->Progress() >= 0.9f; }));
    world.Step(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(GameObject::Find("Renamed"), nullptr);
    load->SetAllowActivation(true);
    world.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_NE(GameObject::Find("Renamed"), nullptr);
}
