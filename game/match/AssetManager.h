// The app-wide builder of character models: the player's chosen character and hat for the match, the home
// screen, the map and the shop; random bots for the match. It holds the shop catalogue and the revive cloud
// effect. One instance lives for the whole run (made in the splash scene; a second copy destroys itself).
// The models it builds belong to the caller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/WorldInstance.h"
#include "game/match/EffectTemplate.h"
#include "game/meta/ShopData.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

class CharacterSkin;

class AssetManager : public engine::Component {
public:
    static constexpr float IN_GAME_SCALE = 0.45f;
    static constexpr int BOT_MODELS = 20; // bots are drawn from the first 20 catalogue models
    static constexpr float BOT_HAT_CHANCE = 0.1f;

    static AssetManager* Instance() { return WorldInstance<AssetManager>::Get(); }

    // Spawned where a revived player reappears.
    EffectTemplate cloudParticle;
    // The shop catalogue; loaded from "ShopData" on creation when it was not set.
    ShopData shopData;

    // The player's selected model and hat; in-game form scaled down with the match outline.
    CharacterSkin* InstantiateCharacter(const glm::vec3& position, const glm::quat& rotation, bool inGame);
    // A given model and hat (the shop's preview): no scaling, no outline.
    CharacterSkin* InstantiateCharacter(const glm::vec3& position, const glm::quat& rotation, int model,
                                        int hat);
    // A random model of the first 20, with a random hat one time in ten.
    CharacterSkin* InstantiateBot(const glm::vec3& position, const glm::quat& rotation, bool inGame);

    void OnCreate() override;
    void OnDestroy() override;

private:
    // The catalogue and the effect, when they were not set.
    void EnsureContent();
    CharacterSkin* Build(int model, int hat, const glm::vec3& position, const glm::quat& rotation,
                         bool isPlayer);
};

} // namespace game
