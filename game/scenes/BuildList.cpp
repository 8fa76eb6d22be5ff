/*
 * Expands the game's scene list macro into one definition per scene, pairing its name with the
 * matching Build method.
 */
#include "game/core/GameScene.h"
#include "game/scenes/SceneBuilders.h"

namespace game {

std::vector<engine::SceneDefinition> SceneBuilders::BuildList() {
    return {
#define BRELLO_GAME_SCENE_ENTRY(name) {#name, &SceneBuilders::Build##name, nullptr},
        BRELLO_GAME_SCENES(BRELLO_GAME_SCENE_ENTRY)
#undef BRELLO_GAME_SCENE_ENTRY
    };
}

} // namespace game
