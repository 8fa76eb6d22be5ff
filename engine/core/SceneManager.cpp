/*
 * Queues scene switches and carries them out in ProcessPending. A direct switch is kept as an
 * index, a background one as a load object whose results must be committed before it can activate.
 * Replaced loads move to the abandoned list until their worker has ended. Both kinds of switch end
 * in Activate, which replaces the scene, builds it and then tells the listeners and the world.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace engine {

const SceneDefinition* SceneManager::Definition(int index) const {
    return index >= 0 && index < SceneCount() ? &buildList[static_cast<size_t>(index)] : nullptr;
}

void SceneManager::LoadScene(int index) {
    if (Definition(index) == nullptr) {
        Log::Error("Failed to load scene '" + std::to_string(index) + "': not in the build list.");
        return;
    }
    // A second call before the next frame simply overwrites the first, so the last index wins.
    pendingIndex = index;
    // The later switch wins: a background load still reading would otherwise open its scene after this one.
    if (pendingLoad) {
        abandoned.push_back(std::move(pendingLoad));
    }
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index, SceneLoad::Preload preload) {
    const SceneDefinition* definition = Definition(index);
    if (definition == nullptr) {
        Log::Error("Failed to load scene '" + std::to_string(index) + "': not in the build list.");
        return nullptr;
    }
    if (pendingLoad) {
        abandoned.push_back(std::move(pendingLoad));
    }
    // Without a preload from the caller or the definition, the load starts out with its worker
    // already marked done.
    pendingLoad = std::make_shared<SceneLoad>(index, preload ? std::move(preload) : definition->preload);
    return pendingLoad;
}

void SceneManager::AbandonLoads() {
    if (pendingLoad) {
        abandoned.push_back(std::move(pendingLoad));
    }
    // Blocks until each worker has ended, unlike ProcessPending, which leaves busy ones for a
    // later frame.
    for (auto& load : abandoned) {
        load->Abandon();
    }
    abandoned.clear();
}

int SceneManager::ActiveSceneIndex() const {
    return world->ActiveScene().BuildIndex();
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    int id = nextListenerId++;
    listeners.emplace(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    listeners.erase(id);
}

void SceneManager::ProcessPending() {
    std::erase_if(abandoned, [](const std::shared_ptr<SceneLoad>& load) {
        if (!load->WorkerDone()) {
            return false;
        }
        load->Abandon();
        return true;
    });
    if (pendingLoad && pendingLoad->WorkerDone() && !pendingLoad->Preloaded()) {
        pendingLoad->Finish(*world);
    }
    if (pendingIndex >= 0) {
        int index = pendingIndex;
        // Cleared before activating, so that a LoadScene call from the builder or a listener is
        // kept for the next frame.
        pendingIndex = -1;
        Activate(index);
        return;
    }
    if (pendingLoad && pendingLoad->ReadyToActivate()) {
        // Moved out first, so that a load begun by the builder or a listener can take the empty
        // place without being lost.
        auto load = std::move(pendingLoad);
        Activate(load->SceneIndex());
        load->MarkDone();
    }
}

void SceneManager::Activate(int index) {
    const SceneDefinition& definition = buildList[static_cast<size_t>(index)];
    Scene& scene = world->ReplaceActiveScene(index, definition.name);
    {
        World::BuildScope scope(*world);
        definition.build(scene);
    }
    Log::Info("Scene loaded: " + definition.name);
    // The map is ordered by rising id, so listeners run in the order they were added. One removed
    // during this round is still called from the copy.
    auto now = listeners; // a listener may add or remove listeners
    for (auto& [id, listener] : now) {
        listener(scene);
    }
    world->NotifySceneLoaded();
}

} // namespace engine
