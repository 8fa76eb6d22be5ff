// The one place the arena's pieces play their sounds ("Splash", "Squish", "UFO"). It stands where the app-wide
// AudioManager's PlayAudio(name, pitch) will be called: until that manager is in the game it plays the named
// clip itself as a one-shot through the engine (silenced by the stored "muteSfx" like every effect), and keeps
// a count per name so tests can see what was played.
#pragma once

#include <string>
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
