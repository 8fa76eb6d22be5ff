// A scene load in the background. Its preload step (reading and decoding assets) runs on a worker thread (at
// once where no thread can be had, as in the web build) and moves the progress towards 0.9. What the worker
// read stays with the load: the preload returns a commit step, which the scene manager runs on the main
// thread once the worker is done (it puts the results into the world's caches); only then is the load
// preloaded, and it holds at 0.9 until activation is allowed. The scene is then built at the start of the
// next frame and the progress becomes 1.
//
// A load that is replaced or outlived by its world is abandoned: the scene manager waits for its worker and
// drops its results unrun, on the main thread, so no worker ever writes into a world and nothing it decoded
// is destroyed off the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace engine {

class World;

class SceneLoad {
public:
    using Report = std::function<void(float)>;
    // Runs on the main thread with the loading world; owns whatever the worker read until then.
    using Commit = std::function<void(World&)>;
    // Reports the share done (0 to 1) and returns the commit step (empty when there is nothing to hand over).
    using Preload = std::function<Commit(const Report& report)>;

    SceneLoad(int sceneIndex, Preload preload);
    ~SceneLoad();
    SceneLoad(const SceneLoad&) = delete;
    SceneLoad& operator=(const SceneLoad&) = delete;

    static constexpr float HOLD_PROGRESS = 0.9f;

    int SceneIndex() const { return sceneIndex; }
    float Progress() const { return progress.load(); }
    bool IsDone() const { return done.load(); }
    bool AllowActivation() const { return allowActivation.load(); }
    void SetAllowActivation(bool allow) { allowActivation.store(allow); }
    // The worker finished and its results were handed to the world.
    bool Preloaded() const { return preloaded.load(); }
    // Given up for a later load or a closing world: it never activates.
    bool Abandoned() const { return abandoned; }

    // For the scene manager (main thread).
    bool WorkerDone() const { return workerDone.load(); }
    bool ReadyToActivate() const { return preloaded.load() && allowActivation.load(); }
    // Waits for the worker and runs the commit step with `world`.
    void Finish(World& world);
    // Waits for the worker and drops its results unrun.
    void Abandon();
    void MarkDone();

private:
    void Join();

    int sceneIndex;
    std::atomic<float> progress{0.0f};
    std::atomic<bool> workerDone{false};
    std::atomic<bool> preloaded{false};
    std::atomic<bool> allowActivation{true};
    std::atomic<bool> done{false};
    bool abandoned = false;
    Commit commit; // written by the worker before workerDone, read on the main thread after the join
    std::thread worker;
};

} // namespace engine
