// The scenes of the game, one builder each, and the build list that numbers them as GameScene does.
// A builder makes the scene's objects and sets every field before any hook runs (it is called inside a build
// scope); it keeps no state of its own.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <vector>

namespace game {

class SceneBuilders {
public:
    // The build list in GameScene order. Scenes that are not built yet are left out at the end of the list.
    static std::vector<engine::SceneDefinition> BuildList();

    static void BuildSplash(engine::Scene& scene);
    static void BuildHome(engine::Scene& scene);
    static void BuildGame(engine::Scene& scene);
    static void BuildShop(engine::Scene& scene);
    static void BuildChestRoom(engine::Scene& scene);
    static void BuildMap(engine::Scene& scene);
};

} // namespace game
