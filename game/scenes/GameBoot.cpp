#include "game/scenes/GameBoot.h"

#include "engine/core/AppOptions.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "game/core/GameScene.h"
#include "game/match/Autoplay.h"
#include "game/match/MatchStory.h"
#include "game/scenes/SceneBuilders.h"
#include "game/ui/UiDump.h"
#include "sdk/config/SdkConfig.h"

namespace game {

std::function<void(engine::World&)> GameBoot::WarmUp(const std::filesystem::path& assetsDir) {
    // A picture read from a file keeps only its size until drawn: Prepare decodes it here, off the main
    // thread, so the splash's uploads need not. The world's cache gets them on the main thread.
    auto splash = engine::Texture::LoadUnder(assetsDir, SPLASH_ATLAS);
    auto ui = engine::Texture::LoadUnder(assetsDir, UI_ATLAS);
    for (const auto& texture : {splash, ui}) {
        if (texture) {
            texture->Prepare();
        }
    }
    return [splash, ui](engine::World& world) {
        if (splash) {
            engine::Resources::Keep(world, SPLASH_ATLAS, splash);
        }
        if (ui) {
            engine::Resources::Keep(world, UI_ATLAS, ui);
        }
    };
}

void GameBoot::Start(engine::World& world, const engine::AppOptions& options) {
    sdk::SdkConfig::Instance().Configure(&options);
    // --probe URL turns the connection check on (the built-in setting leaves it off on the desktop).
    if (std::string probe = options.Extra("probe"); !probe.empty()) {
        sdk::SdkConfig::Instance().Set("connectivityProbe", probe);
    }
    world.Scenes().SetBuildList(SceneBuilders::BuildList());
    world.Scenes().LoadScene(static_cast<int>(GameScene::Splash));
    // A headless run tells its matches in plain words; --story FILE also keeps them as JSON lines.
    MatchStory::Configure(options.Extra("story"), options.headless);
    Autoplay::Install(options);
    if (std::string dump = options.Extra(UiDump::OPTION); !dump.empty()) {
        UiDump::WriteOnQuit(dump);
    }
}

} // namespace game
