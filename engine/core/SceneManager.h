// The build list of scenes and the switching between them. A scene is defined by a builder function that
// makes its objects (and optionally a preload step for background loads). Switches happen at the start of the
// next frame: the active scene's objects are deleted (survivors stay), the new scene is built, listeners are
// told.
#pragma once

#include "engine/core/SceneLoad.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class World;

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
    SceneLoad::Preload preload; // optional; runs on a worker thread, must not touch objects
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world(&world) {}

    void SetBuildList(std::vector<SceneDefinition> scenes) { buildList = std::move(scenes); }
    int SceneCount() const { return static_cast<int>(buildList.size()); }
    const SceneDefinition* Definition(int index) const;

    // Switches to the scene at `index` at the start of the next frame. Unknown indices are logged and
    // ignored.
    void LoadScene(int index);
    // A background load: `preload` (made by the caller, on this thread, from what it knows now) reads on the
    // worker instead of the definition's own.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index, SceneLoad::Preload preload = nullptr);

    int ActiveSceneIndex() const;
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int id);

    // Called by the World at the start of each frame.
    void ProcessPending();
    // A switch waits for the next frame, or a background load is still reading (a load held back at 0.9
    // waits for whoever holds it).
    bool Busy() const {
        return pendingIndex >= 0 ||
               (pendingLoad && (!pendingLoad->Preloaded() || pendingLoad->AllowActivation()));
    }

private:
    void Activate(int index);

    World* world;
    std::vector<SceneDefinition> buildList;
    int pendingIndex = -1;
    std::shared_ptr<SceneLoad> pendingLoad;
    std::map<int, std::function<void(Scene&)>> listeners;
    int nextListenerId = 1;
};

} // namespace engine
