/*
 * Puts the app-wide managers into a test world and gives tests a few moves on it: open a scene,
 * tap a button, watch an ad, read back events. Each move steps the world after acting, so a test
 * can check the result on its next line. The ad moves work as a pair: TapForAd waits for a loaded
 * ad and taps, then WatchAd takes the overlay to its close. The event readers only filter what the
 * recorder holds and step nothing.
 */
#include "tests/game/meta/MetaScreensFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/match/AssetManager.h"
#include "game/scenes/SceneBuilders.h"
#include "game/services/AdService.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/config/SdkConfig.h"

namespace meta_tests {

void MetaScreensFixture::SetUp() {
    sdk::SdkConfig::Instance().Configure(nullptr);
    sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.0);
    sdk::SdkConfig::Instance().Set("adFillRate", 1.0);
    {
        engine::World::BuildScope scope(world.World());
        for (auto* object :
             {&engine::GameObject::Create("GameManager"), &engine::GameObject::Create("LevelManager"),
              &engine::GameObject::Create("AssetManager"), &engine::GameObject::Create("AdService")}) {
            // Open loads scenes one after another in the same world, and the managers have to
            // outlast each of those loads.
            object->SurviveSceneLoads();
        }
        engine::GameObject::Find("GameManager")->AddComponent<game::GameManager>();
        engine::GameObject::Find("LevelManager")->AddComponent<game::LevelManager>();
        engine::GameObject::Find("AssetManager")->AddComponent<game::AssetManager>();
        engine::GameObject::Find("AdService")->AddComponent<game::AdService>().rewardedAndroid =
            "rewarded-test-unit";
    }
    world.World().Scenes().SetBuildList(game::SceneBuilders::BuildList());
    world.Step(2);
}

void MetaScreensFixture::TearDown() {}

int MetaScreensFixture::Scene() {
    return world.World().Scenes().ActiveSceneIndex();
}

void MetaScreensFixture::Open(game::GameScene scene) {
    game::SceneMaster::LoadScene(scene);
    ASSERT_TRUE(world.StepUntil([&] { return Scene() == static_cast<int>(scene); }, 10));
    world.Step(1);
}

bool MetaScreensFixture::Tap(const std::string& path) {
    bool tapped = engine::EventSystem::Current().TapPath(path);
    world.Step(2);
    return tapped;
}

bool MetaScreensFixture::TapForAd(const std::string& path) {
    // A fatal ASSERT needs a void function, so this helper, which returns a value, uses EXPECT and
    // still taps after a failed wait.
    EXPECT_TRUE(world.StepUntil([] { return game::AdService::Instance()->IsRewardedVideoAvailable(); }, 200));
    return Tap(path);
}

void MetaScreensFixture::WatchAd(bool toTheEnd) {
    ASSERT_TRUE(world.StepUntil([] { return sdk::TestAdOverlay::Showing() != nullptr; }, 10))
        << "no ad showed";
    // Without this wait the overlay is closed as soon as it shows, before the reward is given.
    if (toTheEnd) {
        ASSERT_TRUE(world.StepUntil([] { return sdk::TestAdOverlay::Showing()->RewardGiven(); }, 60 * 8));
    }
    sdk::TestAdOverlay::Showing()->Close();
    ASSERT_TRUE(world.StepUntil([] { return sdk::TestAdOverlay::Showing() == nullptr; }, 10));
    world.Step(2);
}

std::vector<nlohmann::ordered_json> MetaScreensFixture::Events(const std::string& service,
                                                               const std::string& kind) {
    std::vector<nlohmann::ordered_json> found;
    for (auto& line : sdk::EventRecorder::Instance().ReadAll()) {
        if (line["service"] == service && line["kind"] == kind) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<std::string> MetaScreensFixture::AdEventNames() {
    std::vector<std::string> names;
    for (auto& line : Events("analytics", "event")) {
        std::string name = line["name"];
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "Rw_watched" gives 0 and is kept, "ad_impression" gives npos and is dropped.
        if (name.rfind("Rw_", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace meta_tests
