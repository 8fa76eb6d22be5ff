// The scenes of the game, one builder each, and the build list that numbers them as GameScene does; both come
// from the scene list BRELLO_GAME_SCENES (game/core/GameScene.h).
// A builder makes the scene's objects and sets every field before any hook runs (it is called inside a build
// scope); it keeps no state of its own.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameScene.h"

#include <vector>

namespace game {

class SceneBuilders {
public:
    // The build list in GameScene order.
    static std::vector<engine::SceneDefinition> BuildList();

    // BuildSplash, BuildHome, BuildGame, BuildShop, BuildChestRoom, BuildMap ...
#define BRELLO_GAME_SCENE_BUILDER(name) static void Build##name(engine::Scene& scene);
    BRELLO_GAME_SCENES(BRELLO_GAME_SCENE_BUILDER)
#undef BRELLO_GAME_SCENE_BUILDER
};

} // namespace game
