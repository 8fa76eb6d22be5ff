// Choosing another language on the home screen restarts the game into the splash scene, and every label of
// the screens that follow is in the new language.
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/scenes/GameBoot.h"
#include "game/ui/Localization.h"
#include "game/ui/UiDump.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::LocalHttpServer;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

std::string LabelText(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    engine::Label* label = object != nullptr ? object->GetComponent<engine::Label>() : nullptr;
    return label != nullptr ? label->Text() : "<none>";
}

} // namespace

// Goes twice through the same screens in one process, first in English and then in German, so the
// German texts can only come from the restart and not from a fresh boot.
TEST(LanguageRestartTest, ChoosingGermanRestartsIntoTheSplashAndTheScreensSpeakGerman) {
    LocalHttpServer server;
    // The route has to be in place before the boot, because the options below point the game's
    // cloud address at this server.
    server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"0\"}"));
    TestWorld world("language-restart");
    std::string error;
    auto options = engine::AppOptions::Parse({"--headless", "--cloud", server.Url("/cloud")},
                                             game::GameOptions::Layers(), error);
    game::GameBoot::Start(world.World(), options);
    auto scene = [&] { return world.World().Scenes().ActiveSceneIndex(); };
    const int home = static_cast<int>(game::GameScene::Home);
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return scene() == home; }, 15.0));
    // rfind from position 0 can match only at the start, so this is a prefix test: "TOURNAMENT "
    // followed by anything gives 0, any other text gives npos.
    EXPECT_EQ(LabelText("HomeCanvas/Tournament").rfind("TOURNAMENT ", 0), 0u);
    // A handle, not the address: the new scene's manager may well be made where the old one was.
    engine::Handle<game::LevelManager> levelsBefore(game::LevelManager::Instance());
    // The handle must be live here, or its being empty after the restart would prove nothing.
    ASSERT_TRUE(levelsBefore);

    auto& events = engine::EventSystem::Current();
    ASSERT_TRUE(events.TapPath("HomeCanvas/LanguageButton"));
    world.Run(0.6);
    EXPECT_EQ(LabelText("HomeCanvas/LanguageModal/Panel/Title"), "LANGUAGE");
    EXPECT_EQ(LabelText("HomeCanvas/LanguageModal/Panel/Tiles/DE/Name"), "Deutsch");
    ASSERT_TRUE(events.TapPath("HomeCanvas/LanguageModal/Panel/Tiles/DE"));
    world.Run(0.5);
    // The tile's tap alone stores the choice; closing the picker is what sets off the restart.
    EXPECT_EQ(engine::Settings::GetString("language"), "DE");
    EXPECT_EQ(scene(), home); // nothing happens until the picker closes
    ASSERT_TRUE(events.TapPath("HomeCanvas/LanguageModal/Panel/Close"));
    ASSERT_TRUE(world.StepUntil([&] { return scene() == static_cast<int>(game::GameScene::Splash); }, 5));
    EXPECT_FALSE(levelsBefore) << "the restart made the scene's services again";
    EXPECT_NE(game::LevelManager::Instance(), nullptr);
    world.Step();
    EXPECT_EQ(LabelText("SplashCanvas/Loading"), "Wird geladen...");

    ASSERT_TRUE(world.RunRealTimeUntil([&] { return scene() == home; }, 15.0));
    EXPECT_EQ(LabelText("HomeCanvas/Tournament").rfind("TURNIER ", 0), 0u)
        << LabelText("HomeCanvas/Tournament");
    // The reference taken before the restart is used again here, so the event system has to
    // outlive the scene change.
    ASSERT_TRUE(events.TapPath("HomeCanvas/LanguageButton"));
    world.Run(0.6);
    EXPECT_EQ(LabelText("HomeCanvas/LanguageModal/Panel/Title"), "SPRACHE");
    // The picker opened after the restart marks German.
    nlohmann::ordered_json dump = game::UiDump::Snapshot();
    // Only the presence of the German tile's mark is checked; a mark on another tile as well would
    // not fail the test.
    bool sawCheck = false;
    for (const auto& element : dump["elements"]) {
        if (element["path"] == "HomeCanvas/LanguageModal/Panel/Tiles/DE/Check") {
            sawCheck = true;
        }
    }
    EXPECT_TRUE(sawCheck);
}
