// A whole run with --ui-dump: the game boots headless to the home scene and writes what the player sees when
// the run ends, its texts in the stored language.
#include "engine/core/AppOptions.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/scenes/GameBoot.h"
#include "game/ui/Localization.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::LocalHttpServer;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

// Boots the game headless against a local config server, waits for the home scene, ends the run
// and returns the dump as JSON. The language must be stored before Start, since the home scene's
// texts come from it.
nlohmann::ordered_json RunToHome(const std::string& language) {
    LocalHttpServer server;
    server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"0\"}"));
    TestWorld world("ui-dump-run-" + language);
    engine::Settings::SetString("language", language);
    auto file = world.DataDir() / "ui.json";
    std::string error;
    auto options =
        engine::AppOptions::Parse({"--headless", "--cloud", server.Url("/cloud"), "--ui-dump", file.string()},
                                  game::GameOptions::Layers(), error);
    EXPECT_EQ(error, "");
    game::GameBoot::Start(world.World(), options);
    bool home = world.RunRealTimeUntil(
        [&] { return world.World().Scenes().ActiveSceneIndex() == static_cast<int>(game::GameScene::Home); },
        30.0); // each world reads its own assets: generous for a loaded machine
    EXPECT_TRUE(home);
    world.Step(5);
    // The dump is written as the run ends, so the file can be read only after the quit.
    world.World().BroadcastQuit();
    auto text = engine::Files::ReadText(file);
    if (!text) {
        ADD_FAILURE() << "no UI dump at " << file;
        // Has the shape of a dump with nothing in it, so the caller's lookups go on to ordinary
        // failed expectations.
        return {{"scene", ""}, {"elements", nlohmann::ordered_json::array()}};
    }
    return engine::Json::Parse<nlohmann::ordered_json>(*text).value_or(nlohmann::ordered_json::object());
}

std::string TextOf(const nlohmann::ordered_json& dump, const std::string& path) {
    for (const auto& element : dump.value("elements", nlohmann::ordered_json::array())) {
        if (element["path"] == path) {
            return element.value("text", "");
        }
    }
    return "<none>";
}

} // namespace

TEST(UiDumpRunTest, TheHomeScreenIsDumpedInTheStoredLanguage) {
    // "DE" shows that upper case is accepted, and "XX" that an unknown language falls back to
    // English.
    const struct {
        const char* stored;
        const char* tournament;
    } cases[] = {{"en", "TOURNAMENT 1 / "}, {"DE", "TURNIER 1 / "}, {"XX", "TOURNAMENT 1 / "}};
    for (const auto& c : cases) {
        nlohmann::ordered_json dump = RunToHome(c.stored);
        EXPECT_EQ(dump.value("scene", ""), "Home") << c.stored;
        // rfind from position 0 can match only at the start, so this is a prefix test; what
        // follows the slash is left open.
        EXPECT_EQ(TextOf(dump, "HomeCanvas/Tournament").rfind(c.tournament, 0), 0u)
            << c.stored << ": " << TextOf(dump, "HomeCanvas/Tournament");
        // The alert of the splash scene survives, closed.
        EXPECT_EQ(TextOf(dump, "AlertCanvas/Alert/Panel/Message"), "<none>");
    }
}
