// What the match is doing; answers are taken only while PLAYING. Kept across scene changes.
#pragma once

namespace game {

enum class GameState : int { HOME = 0, PLAYING = 1, GAME_OVER = 2, FINISHED = 3 };

} // namespace game
