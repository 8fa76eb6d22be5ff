// The widgets of the two screens that close a match, over a dimmed arena: the finish screen (title, gem
// counter, the doubled offer and the plain reward, gem particles that fly to the counter) and the game-over
// screen (revive, play again, home). Object paths: "FinishCanvas/Panel/Double", "FinishCanvas/Panel/Claim",
// "GameoverCanvas/Panel/Revive", "GameoverCanvas/Panel/Restart", "GameoverCanvas/Panel/Home".
#pragma once

namespace game {

class FinishOldCanvas;
class GameoverOldCanvas;

class EndScreensLayout {
public:
    static constexpr int SORT_ORDER = 20;

    static FinishOldCanvas& BuildFinish();
    static GameoverOldCanvas& BuildGameover();
};

} // namespace game
