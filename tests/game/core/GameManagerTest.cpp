// The app-wide manager and the single-instance base: one live copy, stored values with their defaults, and
// the user properties it reports; a new world has state of its own, the live copies of the once-per-world
// components too.
#include "game/core/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"
#include "game/content/LevelManager.h"
#include "game/content/ZipManager.h"
#include "game/match/AssetManager.h"
#include "game/match/PlayerController.h"
#include "game/services/AdService.h"
#include "game/services/PushNotifications.h"
#include "game/services/SocialSdkService.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Localization.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using game::GameManager;
using testing_support::TestWorld;

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    TestWorld world{"manager"};
};

// One of each component that a world has one live copy of, each on an object of its own.
void MakeOncePerWorldComponents() {
    engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
    engine::GameObject::Create("AdService").AddComponent<game::AdService>();
    engine::GameObject::Create("PushNotifications").AddComponent<game::PushNotifications>();
    engine::GameObject::Create("SocialSdkService").AddComponent<game::SocialSdkService>();
    engine::GameObject::Create("LevelManager").AddComponent<game::LevelManager>();
    engine::GameObject::Create("AssetManager").AddComponent<game::AssetManager>();
    engine::GameObject::Create("GameController").AddComponent<match_tests::StandInController>();
    engine::GameObject::Create("Player").AddComponent<game::PlayerController>();
}

// What their static calls read, in the order above.
std::vector<const void*> OncePerWorldInstances() {
    return {game::AudioManager::Instance(),      game::AdService::Instance(),
            game::PushNotifications::Instance(), game::SocialSdkService::Instance(),
            game::LevelManager::Instance(),      game::AssetManager::Instance(),
            game::GameControllerBase::Current(), game::PlayerController::Current()};
}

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
// no record, no live managers or once-per-world components and no localization table, and the first world
// keeps its own.
TEST_F(GameManagerTest, ANewWorldStartsWithoutTheRecordManagersAndTextsOfAnother) {
    GameManager& manager = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    GameManager::GameData().Gems = 77;
    GameManager::SetGameState(game::GameState::PLAYING);
    game::ZipManager& zip = game::ZipManager::Instance();
    EXPECT_EQ(game::Localization::GetLine("claimed"), "CLAIMED");
    MakeOncePerWorldComponents();
    world.Step(); // the push topics take their instance on their first frame
    const std::vector<const void*> firsts = OncePerWorldInstances();
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), nullptr), 0);
    {
        TestWorld second{"manager-second"};
        EXPECT_EQ(GameManager::Instance(), nullptr);
        EXPECT_FALSE(GameManager::HasGameData());
        EXPECT_EQ(GameManager::GameState(), game::GameState::HOME);
        EXPECT_FALSE(game::ZipManager::HasInstance());
        EXPECT_FALSE(game::Localization::IsLoaded());
        EXPECT_NE(GameManager::GameData().Gems, 77); // loaded from the second world's own data folder

        // The once-per-world components: none yet, and the copies made here are this world's live ones
        // (they do not destroy themselves for the first world's).
        EXPECT_EQ(OncePerWorldInstances(), std::vector<const void*>(firsts.size(), nullptr));
        MakeOncePerWorldComponents();
        second.Step();
        const std::vector<const void*> seconds = OncePerWorldInstances();
        for (size_t i = 0; i < seconds.size(); ++i) {
            EXPECT_NE(seconds[i], nullptr) << "component " << i;
            EXPECT_NE(seconds[i], firsts[i]) << "component " << i;
        }
    }
    EXPECT_EQ(OncePerWorldInstances(), firsts);
    EXPECT_EQ(GameManager::Instance(), &manager);
    EXPECT_EQ(GameManager::GameData().Gems, 77);
    EXPECT_EQ(GameManager::GameState(), game::GameState::PLAYING);
    EXPECT_EQ(&game::ZipManager::Instance(), &zip);
    EXPECT_TRUE(game::Localization::IsLoaded());
}
