// The build list of scenes and the switching between them. A scene is defined by a builder function that
// makes its objects (and optionally a preload step for background loads). Switches happen at the start of the
// next frame: the active scene's objects are deleted (survivors stay), the new scene is built, listeners are
// told, then the world's services (the resource cache lets go of what no scene uses any more).
//
// The manager owns every background load it started: a load replaced by a later LoadSceneAsync is abandoned
// (its worker is waited for at a frame's start, its results dropped), and the world abandons all of them
// before it tears anything down.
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
    SceneLoad::Preload preload; // optional; runs on a worker thread, must touch neither objects nor the world
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world(&world) {}

    void SetBuildList(std::vector<SceneDefinition> scenes) { buildList = std::move(scenes); }
    int SceneCount() const { return static_cast<int>(buildList.size()); }
    const SceneDefinition* Definition(int index) const;

    // Switches to the scene at `index` at the start of the next frame; a background load still pending is
    // abandoned. Unknown indices are logged and ignored.
    void LoadScene(int index);
    // A background load: `preload` (made by the caller, on this thread, from what it knows now) reads on the
    // worker instead of the definition's own. A load still pending is abandoned.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index, SceneLoad::Preload preload = nullptr);
    // Waits for every background load's worker and drops what they read (the world, before it closes).
    void AbandonLoads();

    int ActiveSceneIndex() const;
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int id);

    // Called by the World at the start of each frame: hands a finished preload's results to the world,
    // activates what is ready, lets go of abandoned loads whose worker is done.
    void ProcessPending();
    // A switch waits for the next frame, or a background load is still reading (a load held back at 0.9
    // waits for whoever holds it), or an abandoned one has yet to be let go.
    bool Busy() const {
        return pendingIndex >= 0 || !abandoned.empty() ||
               (pendingLoad && (!pendingLoad->Preloaded() || pendingLoad->AllowActivation()));
    }

private:
    void Activate(int index);

    World* world;
    std::vector<SceneDefinition> buildList;
    int pendingIndex = -1;
    std::shared_ptr<SceneLoad> pendingLoad;
    std::vector<std::shared_ptr<SceneLoad>> abandoned; // replaced while their worker still ran
    std::map<int, std::function<void(Scene&)>> listeners;
    int nextListenerId = 1;
};

} // namespace engine
