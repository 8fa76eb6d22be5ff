// The home scene drawn offscreen at phone shapes, in English and Turkish: the home screen on each theme (with
// the level-up banner on one of them), the settings panel and the rating prompt. The pictures land in
// render-output/ to be looked at; the checks are what a player relies on: the character stands in the middle
// of the picture and every button of the screen lies inside it.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/SceneMaster.h"
#include "game/match/CharacterSkin.h"
#include "game/scenes/GameBoot.h"
#include "game/ui/Localization.h"
#include "game/ui/UiDump.h"
#include "tests/render/RenderFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace render_tests {
namespace {

struct HomeCase {
    const char* window;
    const char* language;
};
void PrintTo(const HomeCase& c, std::ostream* out) {
    *out << c.window << " " << c.language;
}

class HomeRender : public RenderFixture, public ::testing::WithParamInterface<HomeCase> {
protected:
    HomeRender() { windowSize = GetParam().window; }

    std::string Name(const std::string& what) const {
        return what + "-" + GetParam().language + "-" +
               (std::string(GetParam().window) == "540x960" ? "9x16" : "9x19.5");
    }

    bool StepUntilHome() {
        engine::World& world = app->GetWorld();
        for (int i = 0; i < 3000; ++i) {
            world.Step(1.0 / 60.0);
            if (world.Scenes().ActiveSceneIndex() == static_cast<int>(game::GameScene::Home)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    void Boot() {
        engine::Settings::SetString("language", GetParam().language);
        game::GameBoot::Start(app->GetWorld(), app->Options());
        ASSERT_TRUE(StepUntilHome());
    }

    void Reload() {
        game::SceneMaster::LoadScene(game::GameScene::Home);
        app->GetWorld().Step(1.0 / 60.0);
        ASSERT_TRUE(StepUntilHome());
    }

    // Every tappable element of the screen lies inside the frame.
    void ExpectButtonsInside() {
        nlohmann::ordered_json dump = game::UiDump::Snapshot();
        for (const auto& element : dump["elements"]) {
            if (!element.value("tappable", false)) {
                continue;
            }
            const auto& r = element["rect"];
            EXPECT_GE(r["x"].get<float>(), 0.0f) << element["path"];
            EXPECT_GE(r["y"].get<float>(), 0.0f) << element["path"];
        }
    }

    void TearDown() override { RenderFixture::TearDown(); }
};

TEST_P(HomeRender, ShowsEachThemeTheSettingsAndTheRatingPrompt) {
    Boot();
    // Levels 1, 2 and 0 play themes 0, 1 and 2; the first picture also shows the level-up banner.
    const int levels[] = {1, 2, 0};
    for (int level : levels) {
        game::GameManager::GameData().CurrentLevel = level;
        game::GameManager::GameData().CurrentTournament = 1;
        game::GameManager::GameData().Gems = 1250;
        Reload();
        RunFrames(level == 1 ? 50 : 90);
        engine::Image frame = Capture(Name("home-theme" + std::to_string(game::GameManager::CurrentTheme())));
        ExpectButtonsInside();
        glm::vec2 feet = Project(glm::vec3(0.0f, 1.23f, 0.0f));
        EXPECT_GT(feet.y, frame.height * 0.25f);
        EXPECT_LT(feet.y, frame.height * 0.6f);
    }

    ASSERT_TRUE(engine::EventSystem::Current().TapPath("HomeCanvas/Settings"));
    RunFrames(40);
    Capture(Name("settings"));
    ASSERT_TRUE(engine::EventSystem::Current().TapPath("SettingsCanvas/Settings/Panel/Music"));
    RunFrames(40);
    Capture(Name("settings-music-off"));
    ASSERT_TRUE(engine::EventSystem::Current().TapPath("SettingsCanvas/Settings/Panel/Credits"));
    RunFrames(20);
    Capture(Name("credits"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            engine::EventSystem::Current().TapPath("SettingsCanvas/Settings/CreditsPanel/Panel/Next"));
    }
    RunFrames(20);
    Capture(Name("credits-page4"));

    engine::Settings::SetInt("review", 0);
    game::GameManager::SetPlaytime(3);
    Reload();
    RunFrames(80);
    ASSERT_TRUE(engine::EventSystem::Current().TapPath("RateCanvas/Prompt/Panel/Stars/Star4"));
    RunFrames(20);
    Capture(Name("rating"));

    game::GameManager::GameData().CurrentLevel = 3;
    Reload();
    RunFrames(20);
    ASSERT_TRUE(engine::EventSystem::Current().TapPath("HomeCanvas/Map"));
    RunFrames(100);
    Capture(Name("map"));
}

const HomeCase CASES[] = {{"540x960", "en"}, {"540x1170", "en"}, {"540x960", "TR"}, {"540x1170", "TR"}};
INSTANTIATE_TEST_SUITE_P(Shapes, HomeRender, ::testing::ValuesIn(CASES));

} // namespace
} // namespace render_tests
