// The one place the arena's pieces play their sounds ("Splash", "Squish", "UFO"): through the app-wide
// AudioManager (which honours the player's sound switch and thins repeats). It keeps a count per name so
// tests can see what the arena asked for, also where no AudioManager runs.
#pragma once

#include <string_view>

namespace game {

class MatchSound {
public:
    static void Play(std::string_view name, float pitch = 1.0f);
    // How often `name` was asked for since the last reset (tests).
    static int PlayedCount(std::string_view name);
    static void ResetCounts();
};

} // namespace game
