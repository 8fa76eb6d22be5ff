// The shop (both tabs), the chest room's reveal and the world map's walk, drawn offscreen at 9:16 and 9:19.5
// from a booted game. The pictures land in render-output/ to be looked at; the checks are what a player would
// see: the preview character and the grid on screen, the opened chest under its reward card, the character on
// the map between two countries.
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/SceneMaster.h"
#include "game/match/CharacterSkin.h"
#include "game/meta/ChestObject.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/MapCharacter.h"
#include "game/meta/MapController.h"
#include "game/meta/ShopController.h"
#include "game/scenes/GameBoot.h"
#include "tests/render/RenderFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace render_tests {
namespace {

// Boots the real game to its home screen, then opens one meta scene per test and pictures it.
// Saved progress is edited between Boot and Open, so that the scene finds it in place when it
// loads. Scene changes are awaited by stepping the world through StepUntil, while Seconds runs the
// fixture's frames to let animations play. The test then gets at the screen's controller through
// this lookup, which searches three named root objects, not their children, and gives null when
// none of them carries the component.
template <class T> T* FindComponent() {
    for (engine::GameObject* root :
         {engine::GameObject::Find("ShopCanvas"), engine::GameObject::Find("ChestCanvas"),
          engine::GameObject::Find("MapController")}) {
        if (root != nullptr) {
            if (T* found = root->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

class MetaScreensRender : public RenderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    MetaScreensRender() { windowSize = GetParam(); }

    // For the picture names: 540 by 960 is 9:16, and 540 by 1170 is 9:19.5.
    std::string Shape() const { return std::string(GetParam()) == "540x960" ? "9x16" : "9x19.5"; }

    void Boot() {
        std::string error;
        options = engine::AppOptions::Parse({"--reachability", "online"}, game::GameOptions::Layers(), error);
        game::GameBoot::Start(app->GetWorld(), options);
        // 1800 steps of a sixtieth of a second, thirty seconds of world time, for the home scene
        // to become active.
        ASSERT_TRUE(StepUntil(
            [] {
                return game::SceneMaster::ActiveScene().BuildIndex() ==
                       static_cast<int>(game::GameScene::Home);
            },
            60 * 30));
    }
    void TearDown() override { RenderFixture::TearDown(); }
    // Tests the condition before each step and once more after the last, so zero frames still
    // gives one check.
    bool StepUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) {
                return true;
            }
            app->GetWorld().Step(1.0 / 60.0);
            // The steps run faster than real time; the pause gives work on other threads a chance
            // to finish. Over the 1800 steps of Boot it adds up to at least 0.54 s.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return condition();
    }
    // The new scene need not be active when LoadScene returns, so up to half a second of steps is
    // allowed for it.
    void Open(game::GameScene scene) {
        game::SceneMaster::LoadScene(scene);
        ASSERT_TRUE(StepUntil(
            [scene] { return game::SceneMaster::ActiveScene().BuildIndex() == static_cast<int>(scene); },
            30));
    }
    // Sixty frames to the second, with a fraction of a frame cut off: 1.5 gives 90.
    void Seconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0)); }

    // Held by the fixture, so the options given to GameBoot::Start outlive Boot.
    engine::AppOptions options;
};

TEST_P(MetaScreensRender, ShopShowsBothTabs) {
    Boot();
    game::GameData& data = game::GameManager::GameData();
    data.Gems = 1500;
    data.UnlockedCharacters[3] = true;
    // Hat 2 is unlocked as well as selected, so the preview wears a hat the player owns.
    data.UnlockedHats[2] = true;
    data.SelectedHat = 2;
    data.AdsWatchedCharacters[1] = 1;
    Open(game::GameScene::Shop);
    Seconds(1.5);
    auto* shop = FindComponent<game::ShopController>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->currentCharacter.Get(), nullptr);
    engine::Image characters = Capture("shop-characters-" + Shape());
    glm::vec2 at = Project(shop->currentCharacter->GetTransform().Position() + glm::vec3(0.0f, 0.6f, 0.0f));
    // Heights count from the bottom of the picture: at 960 pixels the point must lie between 432
    // and 912.
    EXPECT_GT(at.y, characters.height * 0.45f) << "the preview stands above the grid";
    EXPECT_LT(at.y, characters.height * 0.95f);
    EXPECT_GT(Distance(PixelAt(characters, at), glm::vec3(0.52f, 0.80f, 0.99f)), 0.1f)
        << "the preview is drawn";

    // The tap goes through the event system, so the tab has to be reachable by touch and to switch
    // the two roots itself.
    ASSERT_TRUE(engine::EventSystem::Current().TapPath("ShopCanvas/Tabs/Hats"));
    Seconds(1.0);
    Capture("shop-hats-" + Shape());
    EXPECT_TRUE(shop->hatsRoot->ActiveInHierarchy());
    EXPECT_FALSE(shop->modelsRoot->ActiveInHierarchy());
}

TEST_P(MetaScreensRender, ChestRoomRevealsTheReward) {
    Boot();
    // Set short of full before the room opens; three seconds later the screen must be offering the
    // chest.
    game::GameManager::GameData().RewardProgress = 0.75f;
    Open(game::GameScene::ChestRoom);
    Seconds(3.0);
    Capture("chest-full-" + Shape());
    auto* chest = FindComponent<game::ChestScreen>();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(chest->Offering());
    // The routine goes on over the following frames, so the chest is claimable and open only after
    // the wait.
    chest->StartRoutine(chest->RequestReward());
    Seconds(3.0);
    ASSERT_TRUE(chest->Claimable());
    ASSERT_TRUE(chest->chestObject->IsOpen());
    Capture("chest-reveal-" + Shape());
}

TEST_P(MetaScreensRender, MapWalksToTheNextCountry) {
    Boot();
    game::GameManager::GameData().CurrentLevel = 1; // the first level done: Italy to France
    Open(game::GameScene::Map);
    Seconds(1.0);
    auto* map = FindComponent<game::MapController>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->character.Get(), nullptr) << "the content package gave the map its level list";
    Capture("map-start-" + Shape());
    // The walk is caught about 2.1 s after the map opened and must be over about 4.5 s later; a
    // change to the timing of the walk has to keep both moments true.
    Seconds(1.1);
    Capture("map-walk-" + Shape());
    EXPECT_TRUE(map->character->Walking());
    Seconds(4.5);
    EXPECT_TRUE(map->Arrived());
    Capture("map-arrived-" + Shape());
}

// Without a name generator gtest numbers the cases, so /0 is the 9:16 window and /1 the taller
// one.
INSTANTIATE_TEST_SUITE_P(Shapes, MetaScreensRender, ::testing::Values("540x960", "540x1170"));

} // namespace
} // namespace render_tests
