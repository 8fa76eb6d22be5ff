#include "game/core/ScenePreloads.h"

#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Model.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/meta/ShopData.h"

#include <memory>
#include <utility>

namespace game {

std::vector<std::string> ScenePreloads::HomeModels() {
    std::vector<std::string> models;
    if (auto look = ThemeObject::Load(GameManager::CurrentTheme())) {
        models.push_back("Home/" + look->name);
    }
    models.emplace_back("Home/LevelPath");
    const ShopData* shop = ShopData::Load();
    if (shop != nullptr && GameManager::HasGameData()) {
        const int model = GameManager::GameData().SelectedCharacter;
        const int hat = GameManager::GameData().SelectedHat;
        if (model >= 0 && model < static_cast<int>(shop->modelItems.size())) {
            models.push_back("Characters/" + shop->modelItems[model].name);
        }
        if (hat > 0 && hat < static_cast<int>(shop->hatItems.size())) {
            models.push_back("Hats/" + shop->hatItems[hat].name);
        }
    }
    return models;
}

std::vector<std::string> ScenePreloads::MapModels() {
    return {"Map/World"};
}

std::shared_ptr<engine::SceneLoad> ScenePreloads::LoadMap() {
    return engine::World::Current().Scenes().LoadSceneAsync(static_cast<int>(GameScene::Map),
                                                            Models(MapModels()));
}

engine::SceneLoad::Preload ScenePreloads::Models(std::vector<std::string> models) {
    // What the world holds already (the scene on screen uses it: a restart's arena, Home's character) is not
    // read a second time; it survives the switch, as everything the scene before used does.
    std::erase_if(models,
                  [](const std::string& path) { return engine::Resources::IsLoaded<engine::Model>(path); });
    return [models = std::move(models), assets = engine::Paths::AssetsDir()](
               const engine::SceneLoad::Report& report) -> engine::SceneLoad::Commit {
        using Loaded = std::vector<std::pair<std::string, std::shared_ptr<engine::Model>>>;
        auto loaded = std::make_shared<Loaded>();
        for (size_t i = 0; i < models.size(); ++i) {
            if (auto model = engine::Model::LoadUnder(assets, models[i])) {
                loaded->emplace_back(models[i], std::move(model));
            }
            report(static_cast<float>(i + 1) / static_cast<float>(models.size()));
        }
        // The list moves into the commit step: from here on only the main thread holds the models.
        return [loaded = std::move(loaded)](engine::World& world) {
            for (auto& [path, model] : *loaded) {
                engine::Resources::Keep(world, path, std::move(model));
            }
            loaded->clear();
        };
    };
}

} // namespace game
