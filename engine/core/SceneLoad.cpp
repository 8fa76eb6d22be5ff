#include "engine/core/SceneLoad.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>

namespace engine {

SceneLoad::SceneLoad(int sceneIndex, Preload preload) : sceneIndex(sceneIndex) {
    if (!preload) {
        progress.store(HOLD_PROGRESS);
        workerDone.store(true);
        return;
    }
    auto run = [this, preload = std::move(preload)] {
        try {
            commit = preload(
                [this](float share) { progress.store(std::clamp(share, 0.0f, 1.0f) * HOLD_PROGRESS); });
        } catch (const std::exception& e) {
            Log::Error(std::string("Failed to preload scene: ") + e.what() + ".");
            commit = nullptr;
        }
        workerDone.store(true);
    };
    try {
        worker = std::thread(run); // a copy: `run` is still needed below if no thread starts
    } catch (const std::system_error&) {
        // No threads here (the web build): the preload runs now, and its results still wait for the scene
        // manager's commit at the start of a frame.
        run();
    }
}

SceneLoad::~SceneLoad() {
    Join(); // whatever the worker read goes with the load, on the thread of its last holder
}

void SceneLoad::Join() {
    if (worker.joinable()) {
        worker.join();
    }
}

void SceneLoad::Finish(World& world) {
    Join();
    if (abandoned || preloaded.load()) {
        return;
    }
    Commit step = std::move(commit);
    commit = nullptr;
    if (step) {
        step(world);
    }
    progress.store(HOLD_PROGRESS);
    preloaded.store(true);
}

void SceneLoad::Abandon() {
    Join();
    abandoned = true;
    commit = nullptr;
}

void SceneLoad::MarkDone() {
    Join();
    progress.store(1.0f);
    done.store(true);
}

} // namespace engine
