// The six scenes of the app; the value is the scene's index in the build list (game/scenes/BuildList).
#pragma once

namespace game {

enum class GameScene : int { Splash = 0, Home = 1, Game = 2, Shop = 3, ChestRoom = 4, Map = 5 };

} // namespace game
