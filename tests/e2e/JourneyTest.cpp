// One autoplayed run from an empty data folder, headless, as a player's first sessions: the tutorial match,
// won tournaments with their finish screens (the plain reward and the doubled one by video), the rating
// prompt once the third match has started, the chest room after each win (its fourth visit opens the chest by
// video and claims the reward), the shop after each win (the cheapest gem item it can pay is bought, and a
// video goes towards an ad item until two of them unlock it), the completed level's map walk and the next
// country's first match, whose win takes the plain reward; then a language change on the home screen restarts
// into the splash. Every report the run left in events.jsonl is checked against the event catalogue.
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/core/SceneMaster.h"
#include "game/match/Autoplay.h"
#include "game/match/MatchStory.h"
#include "game/scenes/GameBoot.h"
#include "game/ui/Localization.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/support/EventCatalogue.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using game::GameScene;

bool Visible(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

std::string LabelText(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    engine::Label* label = object != nullptr ? object->GetComponent<engine::Label>() : nullptr;
    return label != nullptr ? label->Text() : "<none>";
}

TEST(JourneyTest, AutoplayGoesThroughTournamentsChestRoomShopAndMapThenALanguageChange) {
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
    int promptsShown = 0;
    int playtimeAtPrompt = -1;
    bool promptUp = false;
    std::vector<int> playtimeAtHome; // the matches started, at each arrival home
    // Until the first match after the map walk has begun.
    bool done = world.StepUntil(
        [&] {
            int now = world.World().Scenes().ActiveSceneIndex();
            if (scenes.empty() || scenes.back() != now) {
                scenes.push_back(now);
                if (now == static_cast<int>(GameScene::Home)) {
                    playtimeAtHome.push_back(game::GameManager::Playtime());
                }
            }
            bool up = Visible("RateCanvas/Prompt");
            if (up && !promptUp) {
                ++promptsShown;
                playtimeAtPrompt = game::GameManager::Playtime();
            }
            promptUp = up;
            return visits(GameScene::Map) >= 1 && visits(GameScene::ChestRoom) >= 4 &&
                   scenes.back() == static_cast<int>(GameScene::Game);
        },
        60 * 60 * 30); // game time: frames go on while a background load reads (a match, the map)
    std::string trail;
    for (int scene : scenes) {
        trail += std::to_string(scene) + " ";
    }
    ASSERT_TRUE(done) << "scenes: " << trail;
    EXPECT_GE(visits(GameScene::Shop), 2) << trail;

    // The rating prompt: once, at the first arrival home after the third match started, rated high.
    EXPECT_EQ(promptsShown, 1);
    auto firstAfterThree =
        std::find_if(playtimeAtHome.begin(), playtimeAtHome.end(), [](int n) { return n >= 3; });
    ASSERT_NE(firstAfterThree, playtimeAtHome.end());
    EXPECT_EQ(playtimeAtPrompt, *firstAfterThree);
    EXPECT_EQ(engine::Settings::GetInt("review", 0), 2);

    const game::GameData& data = game::GameManager::GameData();
    EXPECT_GE(data.CurrentLevel, 1);
    int owned = 0;
    for (bool unlocked : data.UnlockedCharacters) {
        owned += unlocked ? 1 : 0;
    }
    for (bool unlocked : data.UnlockedHats) {
        owned += unlocked ? 1 : 0;
    }
    EXPECT_GE(owned, 2 + 3) << "the chest's reward, a bought item and one unlocked by two videos";

    // This match's win takes the plain reward: the doubled one was taken at every earlier win.
    engine::GameObject* autoplayObject = engine::GameObject::Find("Autoplay");
    ASSERT_NE(autoplayObject, nullptr);
    autoplayObject->GetComponent<game::Autoplay>()->ads = game::Autoplay::AdChoice::Skip;
    const int ends = game::MatchStory::MatchEnds();
    ASSERT_TRUE(world.StepUntil(
        [&] {
            return game::MatchStory::MatchEnds() > ends &&
                   world.World().Scenes().ActiveSceneIndex() != static_cast<int>(GameScene::Game);
        },
        60 * 60 * 3));

    // The language change: the autoplay steps aside, the home screen's picker chooses German and its closing
    // restarts the game into the splash, whose texts are German.
    autoplayObject->SetActive(false);
    game::SceneMaster::LoadScene(GameScene::Home);
    const int home = static_cast<int>(GameScene::Home);
    ASSERT_TRUE(world.StepUntil([&] { return world.World().Scenes().ActiveSceneIndex() == home; }, 600));
    world.Run(1.0);
    auto& taps = engine::EventSystem::Current();
    ASSERT_TRUE(taps.TapPath("HomeCanvas/LanguageButton"));
    world.Run(0.6);
    ASSERT_TRUE(taps.TapPath("HomeCanvas/LanguageModal/Panel/Tiles/DE"));
    world.Run(0.5);
    ASSERT_TRUE(taps.TapPath("HomeCanvas/LanguageModal/Panel/Close"));
    ASSERT_TRUE(world.StepUntil(
        [&] { return world.World().Scenes().ActiveSceneIndex() == static_cast<int>(GameScene::Splash); },
        300));
    world.Step();
    EXPECT_EQ(LabelText("SplashCanvas/Loading"), "Wird geladen...");
    ASSERT_TRUE(
        world.RunRealTimeUntil([&] { return world.World().Scenes().ActiveSceneIndex() == home; }, 20.0));
    EXPECT_EQ(LabelText("HomeCanvas/Tournament").rfind("TURNIER ", 0), 0u)
        << LabelText("HomeCanvas/Tournament");

    // Every report of the run is a catalogued one in its catalogued form, and the journey's own are there.
    auto lines = sdk::EventRecorder::Instance().ReadAll();
    for (const std::string& problem : testing_support::EventCatalogue::CheckAll(lines)) {
        ADD_FAILURE() << problem;
    }
    std::vector<std::string> names;
    std::vector<std::string> resources;
    bool reviewLaunched = false;
    std::vector<std::string> topics;
    for (auto& line : lines) {
        if (line["service"] == "analytics" && line["kind"] == "event") {
            names.push_back(line["name"]);
        }
        if (line["service"] == "play_analytics" && line["kind"] == "resource") {
            resources.push_back(line["flow"].get<std::string>() + "/" + line["currency"].get<std::string>() +
                                "/" +
                                (line["flow"] == "source" ? line["itemId"].get<std::string>() : "item"));
        }
        if (line["service"] == "store_review" && line["kind"] == "launch_flow" &&
            line["error"] == "NoError") {
            reviewLaunched = true;
        }
        if (line["service"] == "push") {
            topics.push_back(line["kind"].get<std::string>() + " " + line["topic"].get<std::string>());
        }
    }
    auto has = [](const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    for (const char* name : {"Rw_watched_bonus_claim", "Rw_watched_double_coin", "level1_completed"}) {
        EXPECT_TRUE(has(names, name)) << name;
    }
    EXPECT_TRUE(has(names, "Rw_watched_store_character") || has(names, "Rw_watched_store_hat"));
    for (const char* resource :
         {"source/gems/finish", "source/gems/finishVideoAd", "sink/gems/item", "sink/video/item"}) {
        EXPECT_TRUE(has(resources, resource)) << resource;
    }
    EXPECT_TRUE(reviewLaunched);
    EXPECT_TRUE(has(topics, "unsubscribe /topic_en")) << "the language change moves the push topic";
    EXPECT_TRUE(has(topics, "subscribe /topic_DE"));
}

} // namespace
