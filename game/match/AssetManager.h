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
#include <vector>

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
    // A random model of the first 20, with a random hat one time in ten: the next look of the plan when one
    // was drawn beforehand (PlanBots), else drawn now.
    CharacterSkin* InstantiateBot(const glm::vec3& position, const glm::quat& rotation, bool inGame);

    // A bot's look: catalogue model and hat (0: none).
    struct BotLook {
        int model = 0;
        int hat = 0;
    };
    // Draws the looks of the next match's `count` bots now (when the player taps Play), so their models
    // can be read on a loader thread before the match is built; the match's bots take them in order.
    const std::vector<BotLook>& PlanBots(int count);
    const std::vector<BotLook>& PlannedBots() const { return plannedBots; }
    // Drops what the match did not use (bots that sat out), so the next match draws its own.
    void ClearBotPlan() { plannedBots.clear(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    // The catalogue and the effect, when they were not set.
    void EnsureContent();
    CharacterSkin* Build(int model, int hat, const glm::vec3& position, const glm::quat& rotation,
                         bool isPlayer);
    BotLook DrawBotLook();

    std::vector<BotLook> plannedBots; // front first
};

} // namespace game
