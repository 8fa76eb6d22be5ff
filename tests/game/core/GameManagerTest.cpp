// The app-wide manager and the single-instance base: one live copy, stored values with their defaults, and
// the user properties it reports; a new world has state of its own.
#include "game/core/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"
#include "game/content/ZipManager.h"
#include "game/ui/Localization.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::GameManager;
using testing_support::TestWorld;

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    TestWorld world{"manager"};
};

} // namespace

TEST_F(GameManagerTest, ASecondManagerDestroysItselfAndTheRecordStays) {
    auto& first = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), &first);
    GameManager::GameData().Gems = 77;
    engine::Handle<engine::GameObject> second(
        &engine::GameObject::Create("Copy").AddComponent<GameManager>().Owner());
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance(), &first);
    EXPECT_EQ(GameManager::GameData().Gems, 77);
    // It survives scene loads.
    world.World().Scenes().SetBuildList({{"Empty", [](engine::Scene&) {}, nullptr}});
    world.World().Scenes().LoadScene(0);
    world.Step();
    EXPECT_EQ(GameManager::Instance(), &first);
}

TEST_F(GameManagerTest, StoredValuesHaveTheirDefaults) {
    EXPECT_EQ(GameManager::PlayerName(), "Player");
    EXPECT_EQ(GameManager::Language(), "en");
    EXPECT_EQ(GameManager::Playtime(), 0);
    GameManager::SetPlaytime(GameManager::Playtime() + 1);
    GameManager::SetPlayerName("Ada");
    EXPECT_EQ(GameManager::Playtime(), 1);
    EXPECT_EQ(engine::Settings::GetString("name"), "Ada");
    EXPECT_EQ(GameManager::GameState(), game::GameState::HOME);
}

TEST_F(GameManagerTest, UserPropertiesAreDecimalTextInOrder) {
    auto& manager = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    auto& d = GameManager::GameData();
    d.Gems = 150;
    d.CurrentLevel = 2;
    d.CurrentTournament = 1;
    d.UnlockCharacter(3, 0);
    manager.SendUserProperties();
    auto lines = sdk::EventRecorder::Instance().ReadAll();
    ASSERT_EQ(lines.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {{"gems", "150"},
                                                            {"current_level", "2"},
                                                            {"current_tournament", "1"},
                                                            {"unlocked_characters", "2"},
                                                            {"unlocked_hats", "1"}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i]["kind"], "user_property");
        EXPECT_EQ(lines[i]["name"], expected[i].first);
        EXPECT_EQ(lines[i]["value"], expected[i].second);
    }
}

TEST_F(GameManagerTest, SingletonInstanceIsMadeOnDemandAndNamedAfterItsType) {
    EXPECT_FALSE(game::ZipManager::HasInstance());
    game::ZipManager& made = game::ZipManager::Instance();
    EXPECT_TRUE(game::ZipManager::HasInstance());
    EXPECT_EQ(made.Owner().Name(), "ZipManager");
    EXPECT_EQ(&game::ZipManager::Instance(), &made);
    engine::Handle<engine::GameObject> copy(
        &engine::GameObject::Create("Copy").AddComponent<game::ZipManager>().Owner());
    world.Step();
    EXPECT_FALSE(copy);
    engine::Object::Destroy(&made.Owner());
    world.Step();
    EXPECT_FALSE(game::ZipManager::HasInstance());
}

// What the managers' static calls hold is the world's: a second world (a restart, another test) starts with
// no record, no live managers and no localization table, and the first world keeps its own.
TEST_F(GameManagerTest, ANewWorldStartsWithoutTheRecordManagersAndTextsOfAnother) {
    GameManager& manager = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    GameManager::GameData().Gems = 77;
    GameManager::SetGameState(game::GameState::PLAYING);
    game::ZipManager& zip = game::ZipManager::Instance();
    EXPECT_EQ(game::Localization::GetLine("claimed"), "CLAIMED");
    world.Step();
    {
        TestWorld second{"manager-second"};
        EXPECT_EQ(GameManager::Instance(), nullptr);
        EXPECT_FALSE(GameManager::HasGameData());
        EXPECT_EQ(GameManager::GameState(), game::GameState::HOME);
        EXPECT_FALSE(game::ZipManager::HasInstance());
        EXPECT_FALSE(game::Localization::IsLoaded());
        EXPECT_NE(GameManager::GameData().Gems, 77); // loaded from the second world's own data folder
    }
    EXPECT_EQ(GameManager::Instance(), &manager);
    EXPECT_EQ(GameManager::GameData().Gems, 77);
    EXPECT_EQ(GameManager::GameState(), game::GameState::PLAYING);
    EXPECT_EQ(&game::ZipManager::Instance(), &zip);
    EXPECT_TRUE(game::Localization::IsLoaded());
}
