// Every scene switch of the game goes through here; the switch takes effect at the next frame.
#pragma once

#include "engine/core/Scene.h"
#include "game/core/GameScene.h"

namespace game {

class SceneMaster {
public:
    static engine::Scene& ActiveScene();
    static void LoadScene(GameScene scene);
    // Loads the given scene again by its build index (restarting the current match).
    static void LoadScene(const engine::Scene& scene);
};

} // namespace game
