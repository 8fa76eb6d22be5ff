// Starts the game in a world: the service settings from the command line, the build list, and the splash
// scene at the next frame. app/main.cpp calls it; the whole-game tests call it too, so they boot what players
// boot.
#pragma once

namespace engine {
struct AppOptions;
class World;
} // namespace engine

namespace game {

class GameBoot {
public:
    static void Start(engine::World& world, const engine::AppOptions& options);
};

} // namespace game
