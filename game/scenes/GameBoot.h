// Starts the game in a world: the service settings from the command line, the build list, and the splash
// scene at the next frame. app/main.cpp calls it; the whole-game tests call it too, so they boot what players
// boot.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {
struct AppOptions;
class World;
} // namespace engine

namespace game {

class GameBoot {
public:
    static void Start(engine::World& world, const engine::AppOptions& options);
    // What the app decodes on a thread while its window is made (engine::App's warm-up): the splash's atlas
    // and the interface's, which the splash uploads on its second frame. What it returns hands them to the
    // world's cache on the main thread.
    static std::function<void(engine::World&)> WarmUp(const std::filesystem::path& assetsDir);

    // The splash's first frame draws only from its small atlas (its sprites cut from the same picture as the
    // interface's by the content tools); the big one waits for a later frame. The chest room's world-space
    // sprites have an atlas of their own too, held by that scene only (engine::SceneAtlas).
    static constexpr const char* SPLASH_ATLAS = "Sprites/splash";
    static constexpr const char* UI_ATLAS = "Sprites/ui";
    static constexpr const char* CHEST_ATLAS = "Sprites/chest";
};

} // namespace game
