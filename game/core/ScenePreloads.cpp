#include "game/core/ScenePreloads.h"

#include "engine/io/Paths.h"
#include "engine/render/Model.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/meta/ShopData.h"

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

engine::SceneLoad::Preload ScenePreloads::Models(std::vector<std::string> models) {
    return [models = std::move(models),
            assets = engine::Paths::AssetsDir()](const std::function<void(float)>& report) {
        for (size_t i = 0; i < models.size(); ++i) {
            engine::Model::LoadUnder(assets, models[i]);
            report(static_cast<float>(i + 1) / static_cast<float>(models.size()));
        }
    };
}

} // namespace game
