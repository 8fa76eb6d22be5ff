// The Ocean theme's answer pad: the match controller opens the floor of every wrong area
// (AnswerArea::ToggleOpen) and Fire lets the losers fall through it into the water below. Each contestant
// plays "Fall" and loses its name at once, starts sinking at 0.25 s and splashes ("Splash") at 0.4 s. The
// pad's pools follow the shown areas.
#pragma once

#include "game/match/FinisherController.h"

namespace game {

class AnswerpadController : public FinisherController {
public:
    AnswerpadController() { additionalDelayBetweenRounds = 1.0f; } // once the floor has shut

    void Fire(int correctAnswer, const std::vector<Character*>& characters) override;
    void OnLateUpdate() override;

private:
    int placedFor = -1; // the answer count the pools were last laid out for
};

} // namespace game
