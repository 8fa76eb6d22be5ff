// The switch into a match from Home, the map or the game-over screen's restart: the bots' looks are drawn
// when the player taps Play (AssetManager::PlanBots), and the Game scene loads in the background: its models
// (the arena, the theme's scenery and device, the player's and the planned bots' characters and hats) are
// read on the loader's worker thread while the screen before still shows, and the scene switches once they
// are in, so the match's build frame only instantiates them. The bench and a run without the app-wide
// managers switch as before and draw the bots in the build.
#pragma once

#include "engine/core/SceneLoad.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class MatchPreload {
public:
    // Plans the bots and starts the background load of the Game scene; null when a scene switch is already
    // under way (a second tap).
    static std::shared_ptr<engine::SceneLoad> LoadMatch();
    // The models the next match reads, the planned bots' included (main thread).
    static std::vector<std::string> Models();
};

} // namespace game
