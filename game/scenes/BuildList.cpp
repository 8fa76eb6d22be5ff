#include "game/core/GameScene.h"
#include "game/scenes/SceneBuilders.h"

namespace game {

std::vector<engine::SceneDefinition> SceneBuilders::BuildList() {
    std::vector<engine::SceneDefinition> list(static_cast<int>(GameScene::Game) + 1);
    list[static_cast<int>(GameScene::Splash)] = {"Splash", &SceneBuilders::BuildSplash, nullptr};
    list[static_cast<int>(GameScene::Home)] = {"Home", &SceneBuilders::BuildHome, nullptr};
    list[static_cast<int>(GameScene::Game)] = {"Game", &SceneBuilders::BuildGame, nullptr};
    return list;
}

} // namespace game
