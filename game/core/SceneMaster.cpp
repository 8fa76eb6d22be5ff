/*
 * Passes scene switches to the current world's scene loader by build index, so both LoadScene
 * forms end in the same call.
 */
#include "game/core/SceneMaster.h"

#include "engine/core/World.h"

namespace game {

engine::Scene& SceneMaster::ActiveScene() {
    return engine::World::Current().ActiveScene();
}

void SceneMaster::LoadScene(GameScene scene) {
    engine::World::Current().Scenes().LoadScene(static_cast<int>(scene));
}

void SceneMaster::LoadScene(const engine::Scene& scene) {
    engine::World::Current().Scenes().LoadScene(scene.BuildIndex());
}

} // namespace game
