// One autoplayed run from an empty data folder, headless, as a player's first sessions: the tutorial match,
// won tournaments with their finish screens, the chest room after each win (its fourth visit opens the chest
// by video and claims the reward), the shop after each win (the cheapest gem item it can pay is bought), the
// completed level's map walk and the next country's first match.
#include "engine/app/AppOptions.h"
#include "engine/io/Files.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/scenes/GameBoot.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using game::GameScene;

TEST(JourneyTest, AutoplayGoesThroughTournamentsChestRoomShopAndMap) {
    testing_support::TestWorld world("journey");
    std::string error;
    engine::AppOptions options =
        engine::AppOptions::Parse({"--headless", "--reachability", "online", "--autoplay", "right-fast",
                                   "--autoplay-shop", "on", "--ads-delay", "0"},
                                  game::GameOptions::Layers(), error);
    ASSERT_TRUE(error.empty()) << error;
    game::GameBoot::Start(world.World(), options);

    std::vector<int> scenes;
    auto visits = [&](GameScene scene) {
        return static_cast<int>(std::count(scenes.begin(), scenes.end(), static_cast<int>(scene)));
    };
    // Until the first match after the map walk has begun.
    bool done = world.StepUntil(
        [&] {
            int now = world.World().Scenes().ActiveSceneIndex();
            if (scenes.empty() || scenes.back() != now) {
                scenes.push_back(now);
            }
            return visits(GameScene::Map) >= 1 && visits(GameScene::ChestRoom) >= 4 &&
                   scenes.back() == static_cast<int>(GameScene::Game);
        },
        60 * 60 * 20);
    std::string trail;
    for (int scene : scenes) {
        trail += std::to_string(scene) + " ";
    }
    ASSERT_TRUE(done) << "scenes: " << trail;
    EXPECT_GE(visits(GameScene::Shop), 1) << trail;

    const game::GameData& data = game::GameManager::GameData();
    EXPECT_GE(data.CurrentLevel, 1);
    int owned = 0;
    for (bool unlocked : data.UnlockedCharacters) {
        owned += unlocked ? 1 : 0;
    }
    for (bool unlocked : data.UnlockedHats) {
        owned += unlocked ? 1 : 0;
    }
    EXPECT_GE(owned, 2 + 2) << "the chest's reward and at least one bought item";

    std::vector<std::string> names;
    bool boughtWithGems = false;
    for (auto& line : sdk::EventRecorder::Instance().ReadAll()) {
        if (line["service"] == "analytics" && line["kind"] == "event") {
            names.push_back(line["name"]);
        }
        if (line["service"] == "play_analytics" && line["kind"] == "resource" && line["flow"] == "sink" &&
            line["currency"] == "gems") {
            boughtWithGems = true;
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Rw_watched_bonus_claim"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Rw_watched_double_coin"), names.end());
    EXPECT_TRUE(boughtWithGems);
}

} // namespace
