// The command-line options the game reads (UI dumps, story and autoplay runs, probes, credits). Declare a new
// game option with one line in GameOptions.cpp; read it with `AppOptions::Extra`. `Layers` is what a caller
// that runs the game passes to `AppOptions::Parse`: the sdk's options and the game's.
#pragma once

#include "engine/core/OptionSpec.h"

#include <vector>

namespace game {

class GameOptions {
public:
    static const engine::OptionLayer& Layer();
    static std::vector<engine::OptionLayer> Layers();
};

} // namespace game
