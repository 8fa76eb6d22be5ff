/*
 * Turns catalogue indexes into character skins standing in the scene. The player's, the shop's and
 * the bots' calls end in Build, which loads the model by its catalogue name, attaches a
 * CharacterSkin and puts the hat on; the callers then add scale, outline and the indexes. Bot
 * looks come from a queue that PlanBots fills and InstantiateBot empties from the front, with a
 * fresh draw once it is empty. The catalogue is filled on demand, so Build and DrawBotLook work
 * even before OnCreate has run.
 */
#include "game/match/AssetManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "game/core/GameManager.h"
#include "game/match/CharacterSkin.h"
#include "game/match/MatchEffects.h"

namespace game {

void AssetManager::OnCreate() {
    engine::Handle<AssetManager>& instance = WorldInstance<AssetManager>::Held(Owner().GetWorld());
    if (instance && instance.Get() != this) {
        // A second copy leaves here, before it takes the world's slot or asks to outlive the
        // scene, so the first one stays in charge.
        engine::Object::Destroy(&Owner());
        return;
    }
    instance = this;
    Owner().SurviveSceneLoads();
    EnsureContent();
}

void AssetManager::EnsureContent() {
    if (shopData.modelItems.empty()) {
        if (const ShopData* loaded = ShopData::Load()) {
            shopData = *loaded;
        }
    }
    if (cloudParticle.IsEmpty()) {
        cloudParticle = MatchEffects::ReviveCloud();
    }
}

void AssetManager::OnDestroy() {
    engine::Handle<AssetManager>& instance = WorldInstance<AssetManager>::Held(Owner().GetWorld());
    // Only the holder empties the slot: a destroyed second copy must not unregister the first.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

// A bad model index or a model that does not load gives null, but a bad hat only leaves the head
// bare. Hat 0 means none: with 5 catalogue hats, 1 to 4 are put on, while 5 and -1 are logged.
CharacterSkin* AssetManager::Build(int model, int hat, const glm::vec3& position, const glm::quat& rotation,
                                   bool isPlayer) {
    EnsureContent(); // also when asked in the same build as this manager was made
    if (model < 0 || model >= static_cast<int>(shopData.modelItems.size())) {
        engine::Log::Error("Failed to build character '" + std::to_string(model) +
                           "': no such catalogue model.");
        return nullptr;
    }
    auto modelTemplate = engine::Model::Load("Characters/" + shopData.modelItems[model].name);
    if (modelTemplate == nullptr) {
        return nullptr;
    }
    CharacterSkin& skin = CharacterSkin::Attach(modelTemplate->Instantiate(position, rotation));
    if (hat > 0 && hat < static_cast<int>(shopData.hatItems.size())) {
        if (auto hatTemplate = engine::Model::Load("Hats/" + shopData.hatItems[hat].name)) {
            skin.SetHat(*hatTemplate, isPlayer);
        }
    } else if (hat != 0) {
        engine::Log::Error("Failed to put hat '" + std::to_string(hat) + "' on: no such catalogue hat.");
    }
    return &skin;
}

CharacterSkin* AssetManager::InstantiateCharacter(const glm::vec3& position, const glm::quat& rotation,
                                                  bool inGame) {
    // Without game data the first catalogue model stands in, bareheaded.
    const int model = GameManager::HasGameData() ? GameManager::GameData().SelectedCharacter : 0;
    const int hat = GameManager::HasGameData() ? GameManager::GameData().SelectedHat : 0;
    CharacterSkin* skin = Build(model, hat, position, rotation, true);
    if (skin == nullptr) {
        return nullptr;
    }
    if (inGame) {
        skin->GetTransform().SetLocalScale(glm::vec3(IN_GAME_SCALE));
        skin->SetOutlineWidth(CharacterSkin::PLAYER_OUTLINE);
    }
    skin->index = model;
    skin->hatIndex = hat;
    return skin;
}

CharacterSkin* AssetManager::InstantiateCharacter(const glm::vec3& position, const glm::quat& rotation,
                                                  int model, int hat) {
    CharacterSkin* skin = Build(model, hat, position, rotation, false);
    if (skin != nullptr) {
        skin->index = model;
        skin->hatIndex = hat;
    }
    return skin;
}

AssetManager::BotLook AssetManager::DrawBotLook() {
    EnsureContent();
    BotLook look;
    look.model = engine::Random::Range(0, BOT_MODELS);
    const int hats = static_cast<int>(shopData.hatItems.size());
    // Entry 0 is the bare head, so a hat needs at least two entries. Range leaves out its upper
    // end: with 5 hats it gives 1 to 4.
    if (engine::Random::Value() < BOT_HAT_CHANCE && hats > 1) {
        look.hat = engine::Random::Range(1, hats);
    }
    return look;
}

// A new plan replaces what was left of the last one. The returned reference is the live queue,
// which shrinks as InstantiateBot takes looks, so a holder that outlasts this call needs its own
// copy.
const std::vector<AssetManager::BotLook>& AssetManager::PlanBots(int count) {
    plannedBots.clear();
    for (int i = 0; i < count; ++i) {
        plannedBots.push_back(DrawBotLook());
    }
    return plannedBots;
}

CharacterSkin* AssetManager::InstantiateBot(const glm::vec3& position, const glm::quat& rotation,
                                            bool inGame) {
    BotLook look;
    if (!plannedBots.empty()) {
        look = plannedBots.front();
        // Taken off before the build, so a model that fails to load uses up its look and the next
        // bot still gets its own.
        plannedBots.erase(plannedBots.begin());
    } else {
        look = DrawBotLook();
    }
    CharacterSkin* skin = Build(look.model, look.hat, position, rotation, false);
    if (skin != nullptr) {
        skin->index = look.model;
        skin->hatIndex = look.hat;
        if (inGame) {
            skin->GetTransform().SetLocalScale(glm::vec3(IN_GAME_SCALE));
        }
    }
    return skin;
}

} // namespace game
