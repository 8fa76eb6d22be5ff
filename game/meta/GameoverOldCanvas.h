// The game-over screen: shown when the player is out of the match (a wrong answer or time up). It offers one
// revive per match for a rewarded video (not in the last round), a replay of the same tournament, or the way
// home. The match controller hides it again after a revive. Its widgets are made by the scene builder.
#pragma once

#include "engine/core/Handle.h"
#include "game/ui/OldCanvasController.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class GameoverOldCanvas : public OldCanvasController {
public:
    engine::Handle<engine::GameObject> restartButton;
    engine::Handle<engine::GameObject> reviveButton;
    engine::Handle<engine::GameObject> homeButton;
    engine::Handle<engine::Button> _backButton;

    bool IsShown() const { return shown; }
    bool ReviveOffered() const;

    void Show() override;
    void Hide() override;
    void HandlePlayAgainClick() { PlayAgain(); }
    void HandleHomeClick() { Home(); }
    void HandleReviveClick();

private:
    void PlayAgain();
    void Home();
    void PopIn(engine::GameObject& button, float delay);

    bool shown = false;
    bool asked = false;
};

} // namespace game
