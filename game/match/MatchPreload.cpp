/*
 * Gathers the model paths a match needs and hands them to the scene manager with the request for
 * the Game scene. The bots must be planned before the list is made, because the list reads their
 * looks from the AssetManager. A manager that isn't there just leaves its models out.
 */
#include "game/match/MatchPreload.h"

#include "engine/core/World.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/ScenePreloads.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/AssetManager.h"

#include <algorithm>

namespace game {

std::vector<std::string> MatchPreload::Models() {
    std::vector<std::string> models;
    // Skips empty paths and repeats, so two bots with the same hat cost one entry; the order of
    // first mention is kept.
    auto add = [&models](std::string path) {
        if (!path.empty() && std::find(models.begin(), models.end(), path) == models.end()) {
            models.push_back(std::move(path));
        }
    };
    add("QuestionBase" + std::to_string(ArenaBuilder::ARENA_NUMBER));
    if (LevelManager* levels = LevelManager::Instance(); levels != nullptr && levels->activeTheme) {
        add(levels->activeTheme->inGameEnvironment);
        add(levels->activeTheme->finisherController);
    }
    add("Devices/AnswerPad");
    if (AssetManager* assets = AssetManager::Instance()) {
        const ShopData& shop = assets->shopData;
        auto look = [&](int model, int hat) {
            if (model >= 0 && model < static_cast<int>(shop.modelItems.size())) {
                add("Characters/" + shop.modelItems[model].name);
            }
            // Hat 0 adds no model, unlike character 0; an index outside the shop's list is passed
            // over.
            if (hat > 0 && hat < static_cast<int>(shop.hatItems.size())) {
                add("Hats/" + shop.hatItems[hat].name);
            }
        };
        if (GameManager::HasGameData()) {
            look(GameManager::GameData().SelectedCharacter, GameManager::GameData().SelectedHat);
        }
        for (const AssetManager::BotLook& bot : assets->PlannedBots()) {
            look(bot.model, bot.hat);
        }
    }
    return models;
}

std::shared_ptr<engine::SceneLoad> MatchPreload::LoadMatch() {
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    // Tested before the bots are planned, so a refused call leaves the plan of the running load
    // alone.
    if (scenes.Busy()) {
        return nullptr; // a second tap while the match loads
    }
    if (AssetManager* assets = AssetManager::Instance()) {
        assets->PlanBots(ArenaBuilder::BOTS);
    }
    return scenes.LoadSceneAsync(static_cast<int>(GameScene::Game), ScenePreloads::Models(Models()));
}

} // namespace game
