// Whole-game boot, headless: from an empty data folder through the splash (save record, levels, remote
// config, content download) to the home scene, then a second run that loads what the first one stored.
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "game/content/LevelManager.h"
#include "game/core/DataManager.h"
#include "game/core/EncryptHelper.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/core/SceneLoader.h"
#include "game/scenes/GameBoot.h"
#include "sdk/cloud/RemoteConfig.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZipWriter.h"

#include <gtest/gtest.h>

using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

const char* LEVELS = R"({"levels":[{"id":"1","name":"Downloadia","countryCode":"DL",
    "tournaments":[{"id":"a","questiontype":1},{"id":"b","questiontype":2}]}]})";
const char* QUESTIONS = R"({"questions":[{"id":1,"title":"Q","image":"","answers":["a","b"],"correctAnswer":0,
    "countryCode":"DL"}]})";

// One run of the app: a fresh world over the same data folder, as after a restart.
class AppRun {
public:
    AppRun(const std::string& name, LocalHttpServer& server, std::string reachability = "online",
           bool restart = false)
        : world(name, restart) {
        std::string error;
        options = engine::AppOptions::Parse(
            {"--headless", "--cloud", server.Url("/cloud"), "--reachability", reachability},
            game::GameOptions::Layers(), error);
        game::GameBoot::Start(world.World(), options);
    }

    int Scene() { return world.World().Scenes().ActiveSceneIndex(); }
    bool RunUntil(const std::function<bool()>& condition) { return world.RunRealTimeUntil(condition, 10.0); }

    TestWorld world;
    engine::AppOptions options;
};

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"5\"}"));
        server.Serve("/cloud/brello_country_en.zip", Route::Body(testing_support::ZipWriter()
                                                                     .File("levels.json", LEVELS)
                                                                     .File("questions1.json", QUESTIONS)
                                                                     .Text()));
    }
    LocalHttpServer server;
};

} // namespace

TEST_F(BootTest, FirstRunReachesHomeAndTheSecondLoadsWhatItStored) {
    {
        LogCapture log;
        AppRun run("boot", server);
        ASSERT_TRUE(run.RunUntil([&] { return run.Scene() == static_cast<int>(game::GameScene::Home); }));
        const auto& data = run.world.DataDir();
        auto save = engine::Files::ReadText(data / "data" / "brello.json");
        ASSERT_TRUE(save);
        EXPECT_EQ(engine::Settings::GetString("hash"), game::EncryptHelper::CreateHash(*save));
        EXPECT_EQ(engine::Settings::GetString("q_version"), "5");
        EXPECT_EQ(engine::Files::ReadText(data / "levels.json").value_or(""), LEVELS);
        EXPECT_TRUE(engine::Files::Exists(data / "brello_en.zip"));
        EXPECT_TRUE(log.Contains("Scene loaded: Splash"));
        EXPECT_TRUE(log.Contains("Scene loaded: Home"));
        EXPECT_TRUE(log.Contains("Home: level '"));
        // The managers outlived the splash scene.
        ASSERT_NE(game::GameManager::Instance(), nullptr);
        ASSERT_NE(game::LevelManager::Instance(), nullptr);
        EXPECT_NE(engine::GameObject::Find("GameManager"), nullptr);
        EXPECT_EQ(engine::GameObject::Find("SceneLoader"), nullptr);
    }
    {
        LogCapture log;
        AppRun run("boot", server, "online", /*restart=*/true);
        ASSERT_TRUE(run.RunUntil([&] { return run.Scene() == static_cast<int>(game::GameScene::Home); }));
        EXPECT_TRUE(log.Contains("Hash is valid!"));
        EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 1); // same version: no second download
        EXPECT_EQ(game::LevelManager::Instance()->Level().name, "Downloadia");
        EXPECT_TRUE(log.Contains("Home: level 'Downloadia', Tournament 1 / 2"));
    }
}

// Without the network the download's share is there at once; the bar is full as soon as Home's models are
// read on the loader's worker (real time, hence frames of real length).
TEST_F(BootTest, WithoutNetworkTheBarFillsOnceHomeIsReadAndHomeOpensASecondLater) {
    AppRun run("boot-offline", server, "offline");
    run.world.Step(2);
    auto* loader = engine::GameObject::Find("SceneLoader")->GetComponent<game::SceneLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_GE(loader->LoadingProgress(), 0.4f) << "the download's share";
    EXPECT_TRUE(run.world.RunRealTimeUntil([&] { return loader->LoadingProgress() >= 1.0f; }, 10.0));
    run.world.Run(0.9);
    EXPECT_EQ(run.Scene(), static_cast<int>(game::GameScene::Splash));
    run.world.Run(0.2);
    EXPECT_EQ(run.Scene(), static_cast<int>(game::GameScene::Home));
    EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 0); // the download step did not start
}

TEST_F(BootTest, ASilentCloudHoldsTheSplashForTheDeadlineThenOneSecond) {
    server.Serve("/cloud/remote_config.json", Route().NeverAnswer());
    AppRun run("boot-silent", server);
    // The download's deadline counts wall-clock time: frames of real length keep the run's clock in step.
    double start = engine::Time::WallTime();
    run.world.RunRealTimeUntil([&] { return engine::Time::WallTime() - start >= 5.0; }, 6.0);
    auto* loader = engine::GameObject::Find("SceneLoader")->GetComponent<game::SceneLoader>();
    EXPECT_NEAR(loader->LoadingProgress(), 0.6f, 1e-4f); // the home scene is ready, the download is not
    EXPECT_EQ(run.Scene(), static_cast<int>(game::GameScene::Splash));
    ASSERT_TRUE(run.world.RunRealTimeUntil(
        [&] { return run.Scene() == static_cast<int>(game::GameScene::Home); }, 8.0));
    EXPECT_GE(engine::Time::WallTime() - start, 8.9); // the deadline, then the loader's second
}
