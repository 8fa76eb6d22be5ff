// The Game scene: one match. The arena's stage (camera, light, the player and six bot contestants), the match
// controller and the bot manager, the HUD with the tutorial, and the finish and game-over screens, all wired.
// The controller builds the arena floor, the models and the theme's scenery and device on its first frame.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/match/AIManager.h"
#include "game/match/AreaMarks.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/GameController.h"
#include "game/match/GameOldCanvas.h"
#include "game/match/MatchEffects.h"
#include "game/meta/FinishOldCanvas.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/scenes/EndScreensLayout.h"
#include "game/scenes/GameHudLayout.h"
#include "game/scenes/SceneBuilders.h"

namespace game {

void SceneBuilders::BuildGame(engine::Scene& scene) {
    ArenaStage stage = ArenaBuilder::BuildStage();

    auto& controller = scene.CreateObject("GameController").AddComponent<GameController>();
    controller.cameraController = stage.cameraController;
    controller.splashParticle = MatchEffects::Splash();
    controller.confetties = MatchEffects::Confetti();
    controller.happySprite = ArenaBuilder::ReactionSprite("react_happy");
    controller.starSprite = ArenaBuilder::ReactionSprite("react_star");

    auto& bots = scene.CreateObject("AIManager").AddComponent<AIManager>();
    bots.bots = stage.bots;
    if (auto names = engine::Resources::LoadText("BotNames")) {
        bots.botNamesJson = *names;
    } else {
        engine::Log::Error("Failed to load 'BotNames': the resource is missing.");
    }
    controller.AIManager = &bots;
    controller.areaMarks = &scene.CreateObject("AreaMarks").AddComponent<AreaMarks>();

    controller._gameOldCanvas = &GameHudLayout::Build(controller);
    controller._finishOldCanvas = &EndScreensLayout::BuildFinish();
    controller._gameoverOldCanvas = &EndScreensLayout::BuildGameover();
}

} // namespace game
