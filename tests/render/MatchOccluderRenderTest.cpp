// The UI's occluders in the real match: at the first question (the question box, a picture, the answer
// buttons over the arena) the opaque parts of the HUD hide a good share of the screen from the cameras, and
// the frame drawn with them is the very picture drawn without them, pixel for pixel.
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/SceneMaster.h"
#include "game/match/GameController.h"
#include "game/scenes/GameBoot.h"
#include "tests/render/RenderFixture.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace render_tests {
namespace {

class MatchOccluderRender : public RenderFixture {
protected:
    MatchOccluderRender() { windowSize = "540x1170"; }

    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (condition()) {
                return true;
            }
            app->RunFrame();
            if (i % 8 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return condition();
    }
    // The same moment drawn again: no step in between, so only the occluders can make a difference.
    engine::Image Redraw() {
        renderer->RenderFrame();
        return renderer->ReadPixels();
    }
};

TEST_F(MatchOccluderRender, TheHudHidesTheSceneBelowItAndThePictureIsUnchanged) {
    game::GameBoot::Start(app->GetWorld(), app->Options());
    engine::World& world = app->GetWorld();
    ASSERT_TRUE(StepUntil(
        [&] { return world.Scenes().ActiveSceneIndex() == static_cast<int>(game::GameScene::Home); }, 30.0))
        << "the home screen did not open";
    game::SceneMaster::LoadScene(game::GameScene::Game);
    ASSERT_TRUE(StepUntil(
        [] {
            auto* controller = game::GameManager::GameController();
            return controller != nullptr && controller->AcceptsAnswers();
        },
        30.0))
        << "the first question did not come up";
    StepUntil([] { return false; }, 1.5); // the HUD's pop-ins settle

    auto& ui = world.Service<engine::UiRenderer>();
    Redraw(); // pictures drawn for the first time are read at their upload
    engine::Image occluded = Redraw();
    const int occluderDraws = renderer->LastFrame().occluderDrawCalls;
    double covered = 0.0;
    for (const glm::vec4& box : ui.OccluderRects()) {
        covered += static_cast<double>(box.z - box.x) * static_cast<double>(box.w - box.y);
    }
    ui.SetOccluding(false);
    engine::Image plain = Redraw();
    ui.SetOccluding(true);
    engine::ImageCodec::WritePng(outputDir / "MatchOccluderRender-occluded.png", occluded);

    EXPECT_EQ(occluderDraws, 1) << "one draw for every box";
    const double screen = static_cast<double>(engine::Screen::Width()) * engine::Screen::Height();
    EXPECT_GT(covered / screen, 0.15) << "the question box and the answer buttons hide the scene";
    ASSERT_EQ(plain.rgba.size(), occluded.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < plain.rgba.size(); ++i) {
        differing += plain.rgba[i] != occluded.rgba[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "the occluders changed the picture (a box reaches past what the HUD paints)";
}

} // namespace
} // namespace render_tests
