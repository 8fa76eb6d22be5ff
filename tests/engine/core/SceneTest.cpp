// Scene switching: next-frame loads, survivors, background loads holding at 0.9, the loaded notification; a
// background load's results reach the world's cache on the main thread, and a load replaced or outlived by
// its world is waited for and its results dropped there.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "tests/support/TestWorld.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <system_error>
#include <thread>

using engine::GameObject;
using engine::Handle;
using engine::Scene;
using engine::SceneDefinition;
using engine::SceneLoad;
using testing_support::TestWorld;

namespace {

// Keeps the name its object had when OnCreate ran, which tells whether the hook came before or
// after a rename.
struct Marker : engine::Component {
    void OnCreate() override { createdWithName = Owner().Name(); }
    std::string createdWithName;
};

// Gives a build list with First at index 0 and Second at index 1. With a flag passed in, Second
// also gets a preload that blocks until the flag turns true; the flag is held by pointer and must
// outlive that preload.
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
            // Reported before blocking, so a test can see partial progress while the worker is
            // held.
            report(0.5f);
            while (!releasePreload->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // A null commit: this preload has nothing to hand to the world.
            return nullptr;
        };
    }
    scenes.push_back(second);
    return scenes;
}

// Steps frames while a worker thread gets on; bounded so a stuck worker fails the test instead of hanging it.
bool StepWhileWaiting(TestWorld& world, const std::function<bool()>& condition) {
    // Each round sleeps at least 1 ms, so 10000 rounds give a worker ten seconds or more before
    // the helper gives up.
    for (int i = 0; i < 10000 && !condition(); ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again after the loop, so a change made by the last step still counts. The condition
    // therefore has to stay true once it holds.
    return condition();
}

// Whether a second thread can be had (not under wasm, where a preload runs at once).
bool ThreadsAvailable() {
    try {
        // The std::thread constructor throws std::system_error when no thread can be started. The
        // join is needed because destroying a joinable thread ends the program.
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// A resource that notes the thread it was made and destroyed on.
struct Tracked {
    // The initialiser runs on whichever thread constructs the object, so a resource read by a
    // preload carries the worker's id.
    std::thread::id madeOn = std::this_thread::get_id();
    // Stays null until a preload job sets it; the destructor then notes nothing. The target must
    // outlive the resource.
    std::atomic<std::thread::id>* destroyedOn = nullptr;
    ~Tracked() {
        if (destroyedOn != nullptr) {
            destroyedOn->store(std::this_thread::get_id());
        }
    }
};

// A background load of "Things/<name>" that waits for `release` on its worker.
struct TrackedPreload {
    std::string name;
    // The flags are atomic because the worker and the test's thread both touch them while the load
    // runs.
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> committed{false};
    std::atomic<std::thread::id> destroyedOn{};
    std::thread::id committedOn{};

    // The returned job and its commit keep a pointer to this object, so it must outlive the
    // worker, the commit and the resource. The assets folder is captured by value.
    SceneLoad::Preload Job(const std::filesystem::path& assets) {
        return [this, assets](const SceneLoad::Report& report) -> SceneLoad::Commit {
            report(0.5f);
            while (!release.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            auto thing = engine::Resources::LoadUnder<Tracked>(assets, "Things/" + name);
            if (thing) {
                // From here on, the thread that drops the last reference is recorded, wherever
                // that happens.
                thing->destroyedOn = &destroyedOn;
            }
            // Says only that reading is over. Whether the world took the result is told by
            // committed, and the two differ for a dropped load.
            finished = true;
            // The commit owns the resource, so discarding it uncalled destroys the resource on the
            // discarding thread. It is mutable because moving the pointer out changes the capture.
            return [this, thing = std::move(thing)](engine::World& world) mutable {
                committedOn = std::this_thread::get_id();
                committed = true;
                engine::Resources::Keep(world, "Things/" + name, std::move(thing));
            };
        };
    }
};

// Writes one small file for each of the two job names, points the world at that folder and
// registers a loader for them. It has to run before a job starts, since the job reads these files.
std::filesystem::path TrackedAssets(TestWorld& world) {
    const auto assets = world.DataDir() / "assets";
    for (const char* name : {"first", "second"}) {
        EXPECT_TRUE(engine::Files::WriteTextAtomic(assets / "Things" / (std::string(name) + ".txt"), name));
    }
    engine::Paths::Configure(world.DataDir(), assets);
    // The loader ignores path and content; what matters is that make_shared runs on the loading
    // thread, which madeOn then records.
    engine::Resources::RegisterLoader<Tracked>(
        {".txt"}, [](const std::filesystem::path&, std::string&) { return std::make_shared<Tracked>(); });
    return assets;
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
    // LoadScene only queues the switch; nothing is built until the next step.
    EXPECT_EQ(GameObject::Find("FirstThing"), nullptr);
    world.Step();
    ASSERT_NE(GameObject::Find("FirstThing"), nullptr);
    EXPECT_EQ(manager.ActiveSceneIndex(), 0);

    GameObject& keeper = GameObject::Create("Keeper");
    GameObject& keeperChild = keeper.CreateChild("KeeperChild");
    keeperChild.SurviveSceneLoads(); // moves its root
    // A handle and not a bare pointer, because the object is destroyed by the switch and the
    // handle can still be tested afterwards.
    Handle<GameObject> first(GameObject::Find("FirstThing"));
    manager.LoadScene(1);
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // Found by its full path, so the child is still attached to the root that moved with it.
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
    // The list holds indices 0 and 1 only, so 7 names no scene.
    world.World().Scenes().LoadScene(7);
    world.Step();
    EXPECT_TRUE(log.Contains("Failed to load scene '7'"));
    // No scene was loaded before, and the failed request leaves the index at -1.
    EXPECT_EQ(world.World().Scenes().ActiveSceneIndex(), -1);
}

TEST(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    TestWorld world("scenes-async");
    std::atomic<bool> release{false};
    world.World().Scenes().SetBuildList(TwoScenes(&release));
    auto load = world.World().Scenes().LoadSceneAsync(1);
    ASSERT_TRUE(load);
    // Forbidden before any frame runs, so the scene cannot open as soon as its preload ends.
    load->SetAllowActivation(false);
    // The preload fills the bar up to 0.9, so its own report of 0.5 shows as 0.5 x 0.9 = 0.45.
    EXPECT_TRUE(StepWhileWaiting(world, [&] { return load->Progress() >= 0.45f; }));
    EXPECT_LT(load->Progress(), 0.9f);
    release = true;
    EXPECT_TRUE(StepWhileWaiting(world, [&] { return load->Progress() >= 0.9f; }));
    // Extra frames after the preload has finished show that the load really holds and was not just
    // caught in passing.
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

TEST(SceneTest, ASwitchAskedWhileABackgroundLoadReadsWinsAndTheLoadIsDropped) {
    // Run at once, the preload would wait inside LoadSceneAsync for a flag that is set only
    // further down.
    if (!ThreadsAvailable()) {
        GTEST_SKIP() << "the preload runs at once where no second thread exists";
    }
    TestWorld world("scenes-async-then-switch");
    std::atomic<bool> release{false};
    auto& scenes = world.World().Scenes();
    scenes.SetBuildList(TwoScenes(&release));
    auto load = scenes.LoadSceneAsync(1);
    ASSERT_TRUE(load);
    world.Step(2);
    scenes.LoadScene(0); // the player tapped elsewhere while the next scene was still being read
    world.Step();
    // The switch goes through while the worker is still blocked; it does not wait for the replaced
    // load.
    EXPECT_EQ(scenes.ActiveSceneIndex(), 0);
    release = true;
    // The load counts as abandoned only after its worker could finish, hence the release first.
    EXPECT_TRUE(StepWhileWaiting(world, [&] { return load->Abandoned(); }));
    world.Step(3);
    EXPECT_EQ(scenes.ActiveSceneIndex(), 0) << "the earlier load never opens its scene";
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(GameObject::Find("Renamed"), nullptr);
    EXPECT_FALSE(scenes.Busy());
}

TEST(SceneTest, APreloadsResultsReachTheCacheOnTheMainThreadAndAReplacedLoadsAreDropped) {
    if (!ThreadsAvailable()) {
        GTEST_SKIP() << "the preload runs at once where no second thread exists";
    }
    TrackedPreload replaced{"first"}, kept{"second"}; // outlive the world, whose cache keeps what they read
    TestWorld world("scenes-preload");
    const auto assets = TrackedAssets(world);
    const auto mainThread = std::this_thread::get_id();
    auto& scenes = world.World().Scenes();
    scenes.SetBuildList(TwoScenes());

    // The job is passed with the call; the build list used here has no preload of its own.
    auto first = scenes.LoadSceneAsync(1, replaced.Job(assets));
    first->SetAllowActivation(false);
    world.Step(2);
    // Both loads ask for the same scene, so the resource names "first" and "second" are what tells
    // their results apart.
    auto second = scenes.LoadSceneAsync(1, kept.Job(assets));
    second->SetAllowActivation(false);
    kept.release = true;
    // By the time the load reports itself preloaded, its commit has already run, as the next
    // checks rely on.
    ASSERT_TRUE(StepWhileWaiting(world, [&] { return second->Preloaded(); }));
    EXPECT_TRUE(kept.committed);
    EXPECT_EQ(kept.committedOn, mainThread);
    EXPECT_TRUE(engine::Resources::IsLoaded<Tracked>("Things/second"));
    // A worker's id here also proves that Load returned the kept object; a fresh read would have
    // been made on this thread.
    EXPECT_NE(engine::Resources::Load<Tracked>("Things/second")->madeOn, mainThread) << "read on the worker";
    EXPECT_EQ(engine::GameObject::Find("Renamed"), nullptr) << "held at 0.9";

    // The replaced load's worker is still waiting: the world keeps it until it is done, then drops what it
    // read without handing it over.
    EXPECT_TRUE(scenes.Busy());
    replaced.release = true;
    ASSERT_TRUE(StepWhileWaiting(world, [&] { return first->Abandoned(); }));
    EXPECT_TRUE(replaced.finished);
    EXPECT_FALSE(replaced.committed);
    EXPECT_FALSE(engine::Resources::IsLoaded<Tracked>("Things/first"));
    // Made on the worker but destroyed here: the unused commit came back to the main thread before
    // it was dropped.
    EXPECT_EQ(replaced.destroyedOn.load(), mainThread);

    second->SetAllowActivation(true);
    world.Step();
    EXPECT_TRUE(second->IsDone());
    // A replaced load never turns done, even after the scene it asked for has opened through the
    // other load.
    EXPECT_FALSE(first->IsDone());
    EXPECT_NE(engine::GameObject::Find("Renamed"), nullptr);
}

TEST(SceneTest, AWorldClosingDuringAPreloadWaitsForItAndDropsItsResults) {
    if (!ThreadsAvailable()) {
        GTEST_SKIP() << "the preload runs at once where no second thread exists";
    }
    const auto mainThread = std::this_thread::get_id();
    TrackedPreload job{"first"};
    std::shared_ptr<SceneLoad> load; // held beyond the world, as a component of the game might
    std::thread releaser;
    {
        TestWorld world("scenes-quit");
        const auto assets = TrackedAssets(world);
        world.World().Scenes().SetBuildList(TwoScenes());
        load = world.World().Scenes().LoadSceneAsync(1, job.Job(assets));
        world.Step();
        // Makes sure the worker is still blocked, as otherwise closing the world would have
        // nothing to wait for.
        ASSERT_FALSE(load->WorkerDone());
        // The release must come from another thread, because this one is held in the world's
        // destructor until the worker ends. The 100 ms give that destructor time to begin first.
        releaser = std::thread([&job] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            job.release = true;
        });
    } // the world goes while the worker still waits
    EXPECT_TRUE(job.finished) << "the world waited for its worker";
    EXPECT_FALSE(job.committed);
    // The load object is still usable after its world is gone and reports how it ended.
    EXPECT_TRUE(load->Abandoned());
    EXPECT_EQ(job.destroyedOn.load(), mainThread);
    // Must be joined before it goes out of scope, since destroying a joinable std::thread ends the
    // program.
    releaser.join();
    load.reset();
}
