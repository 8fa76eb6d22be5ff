// The director of `brello --sample arena`: it plays one round of the Game scene's arena the way a match does,
// without the HUD. The areas for the round's answers are shown, the seven contestants pick random answers one
// after another and run to their areas (the player's pick turns its area purple), the round is judged (the
// right area turns green, the right ones cheer, the Ocean opens the wrong floors first) and the theme's
// device eliminates the others. When the show is over it asks for the next round. It stands in for the match
// controller, so the contestants and devices run exactly the code of a match.
#pragma once

#include "engine/core/Handle.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/GameControllerBase.h"

#include <functional>
#include <vector>

namespace game {

class Character;
class FinisherController;

class ArenaDemo : public GameControllerBase {
public:
    static constexpr float FIRST_PICK = 1.0f;   // seconds after the round starts
    static constexpr float PICK_SPACING = 0.3f; // between two contestants' picks
    static constexpr float JUDGE_DELAY = 2.0f;  // after the last pick, as the match waits
    static constexpr float AFTER_SHOW = 1.5f;   // after the device's extra delay, before the next round

    // Set by the builder.
    ArenaStage stage;
    engine::Handle<FinisherController> device;
    bool openWrongFloors = false; // the Ocean theme
    int answers = 2;
    int correctAnswer = 0;
    std::vector<int> picks; // per contestant: the player first, then the bots
    // Called when the round's show is over.
    std::function<void()> onRoundOver;

    void OnStart() override;

    void SelectAnswer(int answer) override;
    void FinishQuestion() override;
    bool BotsAnswered() const override { return botsAnswered; }

    bool Judged() const { return judged; }
    // Every contestant, the player first.
    std::vector<Character*> Contestants() const;

private:
    void Pick(size_t contestant);
    void ShowFinish();

    bool botsAnswered = false;
    bool playerAnswered = false;
    bool finishing = false;
    bool judged = false;
};

} // namespace game
