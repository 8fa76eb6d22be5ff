// Tapping Play on Home: the bots' looks are drawn at the tap, their models (and the arena's, the theme's, the
// player's) are read on the loader's worker while Home still shows, and the match then shows exactly the
// planned bots, in order, with nothing of the plan left for the next match. Home shows its character in
// full detail; the match draws every body and hat from its low-detail copy.
#include "game/match/MatchPreload.h"

#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/content/LevelManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/match/AIManager.h"
#include "game/match/AssetManager.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/meta/HomeOldCanvas.h"
#include "game/scenes/GameBoot.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using engine::Model;
using engine::Resources;
using testing_support::TestWorld;

namespace {

// Whether the character's body and the hats it shows are drawn from their models' low-detail copies (a
// full mesh names its copy; the copy names none).
bool DrawnAtLowDetail(const game::CharacterSkin& skin) {
    bool low = skin.skinnedMeshRenderer && skin.skinnedMeshRenderer->GetMesh() &&
               skin.skinnedMeshRenderer->GetMesh()->LowDetail == nullptr;
    for (auto* hat : skin.headTransform->GetComponentsInChildren<engine::MeshRenderer>()) {
        low = low && hat->GetMesh()->LowDetail == nullptr;
    }
    return low;
}
bool DrawnInFull(const game::CharacterSkin& skin) {
    bool full = skin.skinnedMeshRenderer && skin.skinnedMeshRenderer->GetMesh() &&
                skin.skinnedMeshRenderer->GetMesh()->LowDetail != nullptr;
    for (auto* hat : skin.headTransform->GetComponentsInChildren<engine::MeshRenderer>()) {
        full = full && hat->GetMesh()->LowDetail != nullptr;
    }
    return full;
}

constexpr int HOME = static_cast<int>(game::GameScene::Home);
constexpr int GAME = static_cast<int>(game::GameScene::Game);

class MatchPreloadTest : public ::testing::Test {
protected:
    void Boot() {
        std::string error;
        options = engine::AppOptions::Parse({"--headless", "--reachability", "offline"},
                                            game::GameOptions::Layers(), error);
        ASSERT_EQ(error, "");
        game::GameBoot::Start(world.World(), options);
        ASSERT_TRUE(world.RunRealTimeUntil([&] { return Scene() == HOME; }, 20.0));
    }
    int Scene() { return world.World().Scenes().ActiveSceneIndex(); }

    TestWorld world{"match-preload"};
    engine::AppOptions options;
};

TEST_F(MatchPreloadTest, PlayPlansTheBotsReadsTheirModelsBehindHomeAndTheMatchShowsThem) {
    Boot();
    std::vector<game::CharacterSkin*> shownAtHome;
    for (size_t i = 0; i < world.World().ActiveScene().RootCount(); ++i) {
        for (auto* skin :
             world.World().ActiveScene().Root(i)->GetComponentsInChildren<game::CharacterSkin>()) {
            shownAtHome.push_back(skin);
        }
    }
    ASSERT_FALSE(shownAtHome.empty());
    for (game::CharacterSkin* skin : shownAtHome) {
        EXPECT_TRUE(DrawnInFull(*skin)) << "Home's " << skin->Owner().Name() << " is seen close up";
    }
    Resources::ClearCache(); // what Home read is no proof of the preload
    auto* home = engine::GameObject::Find("HomeCanvas");
    ASSERT_NE(home, nullptr);
    auto* canvas = home->GetComponentInChildren<game::HomeOldCanvas>(true);
    ASSERT_NE(canvas, nullptr);
    // The Play button's handler, with the switch held so that the test can look before it.
    std::shared_ptr<engine::SceneLoad> load = game::MatchPreload::LoadMatch();
    ASSERT_NE(load, nullptr);
    game::AssetManager* assets = game::AssetManager::Instance();
    ASSERT_NE(assets, nullptr);
    const std::vector<game::AssetManager::BotLook> planned = assets->PlannedBots();
    ASSERT_EQ(planned.size(), 6u);
    canvas->HandlePlayClick(); // a second tap while it loads: no second plan, no second load
    EXPECT_EQ(assets->PlannedBots().size(), planned.size());
    for (size_t i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(assets->PlannedBots()[i].model, planned[i].model);
    }

    load->SetAllowActivation(false);
    const std::vector<std::string> models = game::MatchPreload::Models();
    for (const auto& look : planned) {
        const std::string path = "Characters/" + assets->shopData.modelItems[look.model].name;
        EXPECT_NE(std::find(models.begin(), models.end(), path), models.end()) << path;
    }
    ASSERT_TRUE(game::LevelManager::Instance() && game::LevelManager::Instance()->activeTheme);
    EXPECT_NE(std::find(models.begin(), models.end(),
                        game::LevelManager::Instance()->activeTheme->finisherController),
              models.end());

    // Read on the worker while Home shows; the match's build then only instantiates them.
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return load->Preloaded(); }, 20.0));
    EXPECT_EQ(Scene(), HOME);
    for (const std::string& model : models) {
        EXPECT_TRUE(Resources::IsLoaded<Model>(model)) << model << " was not read before the match";
    }
    load->SetAllowActivation(true);
    ASSERT_TRUE(world.StepUntil([&] { return Scene() == GAME; }, 10));
    world.Step(3); // the controller and the bot manager start
    auto* manager = engine::GameObject::Find("AIManager");
    ASSERT_NE(manager, nullptr);
    auto* bots = manager->GetComponent<game::AIManager>();
    ASSERT_NE(bots, nullptr);
    size_t next = 0;
    int shown = 0;
    for (const auto& handle : bots->bots) {
        game::Character* bot = handle.Get();
        if (bot == nullptr || bot->CharacterSkin() == nullptr) {
            continue; // sat this match out: no model, and no look taken
        }
        ASSERT_LT(next, planned.size());
        EXPECT_EQ(bot->CharacterSkin()->index, planned[next].model) << "bot " << shown;
        EXPECT_EQ(bot->CharacterSkin()->hatIndex, planned[next].hat) << "bot " << shown;
        EXPECT_TRUE(DrawnAtLowDetail(*bot->CharacterSkin())) << "bot " << shown;
        ++next;
        ++shown;
    }
    EXPECT_GT(shown, 0);
    auto* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    auto* playerSkin = player->GetComponentInChildren<game::CharacterSkin>();
    ASSERT_NE(playerSkin, nullptr);
    EXPECT_TRUE(DrawnAtLowDetail(*playerSkin)) << "the player's character";
    EXPECT_TRUE(assets->PlannedBots().empty()) << "unused looks would go to the next match";
}

} // namespace
