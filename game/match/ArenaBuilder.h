// Builds the match's stage into the scene being built: the main camera with its framing (CameraController),
// the light, and the seven contestants on the arena's start spots (the player's PlayerController at Start0,
// six bots at Start1..Start6), each with its name label, its reaction bubble and its smash effect. Models are
// not part of it: the match controller attaches the player's and the bot manager the bots'. ApplyTheme puts
// up a theme's scenery, fog and background and makes its elimination device. The scene owns everything built
// here.
#pragma once

#include "engine/core/Handle.h"
#include "game/match/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Sprite;
} // namespace engine

namespace game {

class CameraController;
class Character;
class FinisherController;
class PlayerController;
struct ThemeObject;

struct ArenaStage {
    engine::Handle<engine::Camera> camera;
    engine::Handle<CameraController> cameraController;
    engine::Handle<PlayerController> player;
    std::vector<engine::Handle<Character>> bots; // six, in start-spot order
};

class ArenaBuilder {
public:
    static constexpr int BOTS = 6;
    static constexpr int ARENA_NUMBER = 1; // "QuestionBase1"

    // Camera, light and contestants. Call inside the scene builder.
    static ArenaStage BuildStage();
    // The theme's environment, fog, camera background and elimination device (null when it cannot be made).
    static FinisherController* ApplyTheme(const ThemeObject& theme, engine::Camera* camera);
    // The start spots of arena `number`, read from its model (the default row when the model is missing).
    static std::vector<BaseObject::StartSpot> StartSpots(int number = ARENA_NUMBER);
    // The reaction pictures by name ("react_star", "react_happy" ...), from the reactions atlas.
    static std::shared_ptr<engine::Sprite> ReactionSprite(const std::string& name);
    // One more bot contestant (name label, bubble, smash effect; no model) as a child of `parent` on `spot`;
    // the benchmarks' larger casts. Call inside a build scope.
    static Character& AddBot(engine::GameObject& parent, const std::string& name,
                             const BaseObject::StartSpot& spot, bool highLabel);

private:
    static Character& MakeContestant(engine::GameObject& object, bool player, bool highLabel);
};

} // namespace game
