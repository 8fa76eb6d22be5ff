// Assets are read when first needed: the splash's first frame reads none of the models of later scenes, the
// home scene's models are read on the splash loader's worker before Home opens, Home builds only the stage of
// the current theme, and a missing or broken model is logged and leaves a scene without it rather than
// stopping the run.
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/io/ResourceCache.h"
#include "engine/io/Resources.h"
#include "engine/render/Model.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/core/SceneLoader.h"
#include "game/scenes/GameBoot.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::Model;
using engine::Resources;
using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

constexpr int SPLASH = static_cast<int>(game::GameScene::Splash);
constexpr int HOME = static_cast<int>(game::GameScene::Home);
const char* const STAGES[] = {"Home/Factory", "Home/Ocean", "Home/Space"};

class LazyAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"0\"}"));
        ASSERT_EQ(world.World().FindService<engine::ResourceCache>(), nullptr)
            << "a new world has read nothing";
    }
    void Boot() {
        std::string error;
        options = engine::AppOptions::Parse({"--headless", "--cloud", server.Url("/cloud")},
                                            game::GameOptions::Layers(), error);
        ASSERT_EQ(error, "");
        game::GameBoot::Start(world.World(), options);
    }
    int Scene() { return world.World().Scenes().ActiveSceneIndex(); }
    std::string CurrentStage() {
        auto look = game::ThemeObject::Load(game::GameManager::CurrentTheme());
        return look ? "Home/" + look->name : "";
    }

    LocalHttpServer server;
    TestWorld world{"lazy-assets"};
    engine::AppOptions options;
};

TEST_F(LazyAssetsTest, LaterScenesModelsAreReadWhenFirstNeeded) {
    Boot();
    world.Step(); // the splash is built and its loader starts reading Home in the background
    ASSERT_EQ(Scene(), SPLASH);
    for (const char* model : {"Map/World", "Chest/Chest", "QuestionBase1", "Devices/Press"}) {
        EXPECT_FALSE(Resources::IsLoaded<Model>(model)) << model << " belongs to a later scene";
    }

    auto* loaderObject = engine::GameObject::Find("SceneLoader");
    ASSERT_NE(loaderObject, nullptr);
    auto* loader = loaderObject->GetComponent<game::SceneLoader>();
    ASSERT_TRUE(loader != nullptr && loader->asyncLoad);
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return loader->asyncLoad->Preloaded(); }, 15.0));
    EXPECT_EQ(Scene(), SPLASH) << "read before Home opens";
    const std::string stage = CurrentStage();
    ASSERT_FALSE(stage.empty());
    EXPECT_TRUE(Resources::IsLoaded<Model>(stage));
    EXPECT_TRUE(Resources::IsLoaded<Model>("Home/LevelPath"));
    EXPECT_TRUE(Resources::IsLoaded<Model>("Characters/Bean")) << "the player's character, shown on Home";

    ASSERT_TRUE(world.RunRealTimeUntil([&] { return Scene() == HOME; }, 15.0));
    world.Step(2);
    for (const char* other : STAGES) {
        EXPECT_EQ(Resources::IsLoaded<Model>(other), stage == other) << other << ": only the current stage";
    }
    EXPECT_FALSE(Resources::IsLoaded<Model>("Map/World"));
}

// The assets with the home stages gone and the level path broken: both are logged, Home opens without them.
TEST_F(LazyAssetsTest, AMissingOrBrokenModelIsLoggedAndTheSceneOpensWithoutIt) {
    namespace fs = std::filesystem;
    const fs::path source = BRELLO_SOURCE_DIR "/assets";
    const fs::path assets = world.DataDir() / "assets";
    fs::create_directories(assets / "Home");
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().filename() != "Home") {
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    std::ofstream(assets / "Home" / "LevelPath.glb") << "not a model";
    engine::Paths::Configure(world.DataDir(), assets);

    LogCapture log;
    Boot();
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return Scene() == HOME; }, 20.0));
    world.Step(5);
    EXPECT_EQ(Scene(), HOME);
    EXPECT_GE(log.Count("Failed to load 'Home/LevelPath': "), 1);
    EXPECT_GE(log.Count("Failed to load model '" + CurrentStage() + "': no such file."), 1);
    EXPECT_FALSE(Resources::IsLoaded<Model>("Home/LevelPath"));
}

} // namespace
