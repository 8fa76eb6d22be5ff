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
        preloaded.store(true);
        return;
    }
    auto run = [this, preload] {
        try {
            preload([this](float share) { progress.store(std::clamp(share, 0.0f, 1.0f) * HOLD_PROGRESS); });
        } catch (const std::exception& e) {
            Log::Error(std::string("Failed to preload scene: ") + e.what() + ".");
        }
        progress.store(HOLD_PROGRESS);
        preloaded.store(true);
    };
    try {
        worker = std::thread(run);
    } catch (const std::system_error&) {
        // No threads here (the web build): the preload runs now, and the load still holds at HOLD_PROGRESS
        // until activation is allowed.
        run();
    }
}

SceneLoad::~SceneLoad() {
    if (worker.joinable()) {
        worker.join();
    }
}

void SceneLoad::MarkDone() {
    if (worker.joinable()) {
        worker.join();
    }
    progress.store(1.0f);
    done.store(true);
}

} // namespace engine
