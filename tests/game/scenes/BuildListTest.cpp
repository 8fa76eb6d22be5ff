// The build list comes from the one scene list: each GameScene value loads the scene of its name.
#include "game/core/GameScene.h"
#include "game/scenes/SceneBuilders.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildList, EachSceneSitsAtItsGameSceneValue) {
    const struct {
        game::GameScene scene;
        const char* name;
    } cases[] = {
        {game::GameScene::Splash, "Splash"},       {game::GameScene::Home, "Home"},
        {game::GameScene::Game, "Game"},           {game::GameScene::Shop, "Shop"},
        {game::GameScene::ChestRoom, "ChestRoom"}, {game::GameScene::Map, "Map"},
    };
    auto list = game::SceneBuilders::BuildList();
    ASSERT_EQ(list.size(), std::size(cases));
    for (const auto& c : cases) {
        const auto& entry = list.at(static_cast<size_t>(c.scene));
        EXPECT_EQ(entry.name, c.name);
        EXPECT_TRUE(entry.build) << c.name;
    }
}

} // namespace
