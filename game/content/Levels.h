// The level file: every level in play order. Parse() accepts only a file the game can play: at least one
// level, each with at least one tournament.
#pragma once

#include "game/content/Level.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct Levels {
    std::vector<Level> levels;

    // Nothing, with the reason in `error`, when the text is not a playable level file.
    static std::optional<Levels> Parse(const std::string& text, std::string& error);
};

} // namespace game
