// The real game as a player starts it: boot through the splash scene (which makes the app-wide managers, the
// asset manager among them), the home screen, then the Game scene up to its first question. Every
// contestant's body must be on screen: the picture with the models and the same moment with them hidden
// differ where each contestant stands.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/SceneMaster.h"
#include "game/match/AIManager.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/GameController.h"
#include "game/match/PlayerController.h"
#include "game/scenes/GameBoot.h"
#include "tests/render/RenderFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace render_tests {
namespace {

class GameSceneRender : public RenderFixture {
protected:
    // Steps the game clock in even frames, letting worker threads (content, loading) keep pace.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        engine::World& world = app->GetWorld();
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (condition()) {
                return true;
            }
            world.Step(1.0 / 60.0);
            world.TickServices(engine::FramePhase::EndOfFrame);
            if (i % 8 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return condition();
    }
    std::vector<game::Character*> Contestants() {
        std::vector<game::Character*> all;
        engine::Scene& scene = app->GetWorld().ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            for (auto* c : scene.Root(i)->GetComponentsInChildren<game::Character>()) {
                if (!c->Eliminated()) {
                    all.push_back(c);
                }
            }
        }
        return all;
    }
};

TEST_F(GameSceneRender, EveryContestantsBodyIsDrawnInTheMatch) {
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
    std::vector<game::Character*> contestants = Contestants();
    ASSERT_GE(contestants.size(), 2u);
    engine::Image shown = Capture("match");
    for (game::Character* c : contestants) {
        ASSERT_NE(c->CharacterSkin(), nullptr) << c->Owner().Name() << " has no model";
        c->CharacterSkin()->Owner().SetActive(false);
    }
    engine::Image hidden = Capture("match-without-models");
    for (game::Character* c : contestants) {
        // The middle of the body: the skinned mesh's bounds while it was drawn.
        c->CharacterSkin()->Owner().SetActive(true);
        const glm::vec3 body = c->CharacterSkin()->skinnedMeshRenderer->WorldBounds().Center();
        c->CharacterSkin()->Owner().SetActive(false);
        const glm::vec2 at = Project(body);
        EXPECT_GT(Distance(PixelAt(shown, at), PixelAt(hidden, at)), 0.08f)
            << c->Owner().Name() << "'s body is not drawn at (" << at.x << ", " << at.y << ")";
    }
}

} // namespace
} // namespace render_tests
