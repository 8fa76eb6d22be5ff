// What a scene reads before it is built, for a background scene load: the splash loads the home scene this
// way, so the models Home shows are read and decoded on the loader's worker thread while the loading bar
// fills, and the switch to Home only instantiates them. The list is made on the main thread from the
// player's record; the job on the worker touches neither GL nor the world (the assets folder is read
// beforehand) and keeps the models it read in a list of its own, which the main thread puts into the world's
// resource cache once the worker is done (the load's commit step), before Home is built. A model that is
// missing or does not load is logged ("Failed to load model ...") and the scene's builder falls back as it
// always does.
//
// The world map is opened the same way from the chest room and the finish screen (LoadMap): its one model is
// the largest the game has (every country), and decoding it on the main thread made the map's first frame
// the longest of a session.
#pragma once

#include "engine/core/SceneLoad.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class ScenePreloads {
public:
    // The home scene's models: the stage of the current theme, the level path, the player's character and
    // hat.
    static std::vector<std::string> HomeModels();
    // The map scene's models: the world with its countries.
    static std::vector<std::string> MapModels();
    // Switches to the map once its models are read in the background (the screen before it stays up for
    // those frames); a background load still pending is abandoned for it.
    static std::shared_ptr<engine::SceneLoad> LoadMap();
    // A job that reads `models` (but those the world's resource cache holds already), reporting the share
    // done after each one, and hands them to the loading world's resource cache on the main thread.
    static engine::SceneLoad::Preload Models(std::vector<std::string> models);
};

} // namespace game
