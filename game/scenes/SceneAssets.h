// The character builder the progression scenes need. It is an app-wide manager; a run that reaches these
// scenes before one exists (a build whose splash does not make it) gets it here, surviving later scene loads
// as the splash's copy would.
#pragma once

#include "engine/core/GameObject.h"
#include "game/match/AssetManager.h"

namespace game {

inline AssetManager& EnsureAssetManager() {
    if (AssetManager* assets = AssetManager::Instance()) {
        return *assets;
    }
    engine::GameObject& object = engine::GameObject::Create("AssetManager");
    object.SurviveSceneLoads();
    return object.AddComponent<AssetManager>();
}

} // namespace game
