#include "game/core/GameScene.h"
#include "game/scenes/SceneBuilders.h"

namespace game {

std::vector<engine::SceneDefinition> SceneBuilders::BuildList() {
    std::vector<engine::SceneDefinition> list(static_cast<int>(GameScene::Map) + 1);
    list[static_cast<int>(GameScene::Splash)] = {"Splash", &SceneBuilders::BuildSplash, nullptr};
    list[static_cast<int>(GameScene::Home)] = {"Home", &SceneBuilders::BuildHome, nullptr};
    list[static_cast<int>(GameScene::Game)] = {"Game", &SceneBuilders::BuildGame, nullptr};
    list[static_cast<int>(GameScene::Shop)] = {"Shop", &SceneBuilders::BuildShop, nullptr};
    list[static_cast<int>(GameScene::ChestRoom)] = {"ChestRoom", &SceneBuilders::BuildChestRoom, nullptr};
    list[static_cast<int>(GameScene::Map)] = {"Map", &SceneBuilders::BuildMap, nullptr};
    return list;
}

} // namespace game
