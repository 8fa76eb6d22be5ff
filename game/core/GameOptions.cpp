/*
 * Declares the game's command-line options as one table and joins it with the sdk's table for the
 * parser. Nothing is read or acted on here.
 */
#include "game/core/GameOptions.h"

#include "sdk/config/SdkOptions.h"

namespace game {

const engine::OptionLayer& GameOptions::Layer() {
    // Built on the first call and kept for the whole process, so the returned reference stays
    // valid. Layers() hands out copies in a new vector, the sdk's layer first.
    static const engine::OptionLayer layer{
        "game",
        {
            {"ui-dump", "FILE", "when the run ends, write the screen's UI tree to FILE (JSON)"},
            {"story", "FILE", "append one JSON line per round of play to FILE"},
            {"autoplay", "POLICY", "answer for the player (right, right-fast, wrong, random, none, mixed)"},
            {"autoplay-ads", "CHOICE", "while autoplaying: watch, skip or close every rewarded offer"},
            {"autoplay-matches", "N", "while autoplaying: stop the run after N matches"},
            {"autoplay-shop", "CHOICE", "while autoplaying: on visits the shop after each win"},
            {"probe", "URL", "check the network against URL"},
            {"credits", "", "print the credits and stop"},
        }};
    return layer;
}

std::vector<engine::OptionLayer> GameOptions::Layers() {
    return {sdk::SdkOptions::Layer(), Layer()};
}

} // namespace game
