// The Factory's press: it slides over the wrong area, its stamp comes down ("Fire") as the losers flatten, it
// squishes, and it slides back home. Times from Fire: over the area 0 to 0.75 s, "Fire" at 0.75 s, the
// victims flatten 1.65 to 2.05 s, "Squish" at 1.8 s, smash particles at 1.85 s, back home 4 to 5 s.
#pragma once

#include "game/match/FinisherController.h"

#include <glm/glm.hpp>

namespace game {

class PressController : public FinisherController {
public:
    static constexpr float TARGET_X = 1.45f; // the other area of a two-answer arena
    static constexpr float TARGET_Z = -0.9f;
    static constexpr float MOVE_TIME = 0.75f;
    static constexpr float RETURN_DELAY = 4.0f;
    static constexpr float RETURN_TIME = 1.0f;
    static constexpr float SQUISH_TIME = 1.8f;

    PressController() {
        additionalDelayBetweenRounds = 2.0f;
    } // the press slides home as the next round begins

    glm::vec3 initialPos{0.0f};

    void OnCreate() override;
    void Fire(int correctAnswer, const std::vector<Character*>& characters) override;
    void StartPressing(int correctAnswer);
    void PlaySquishAudio();

private:
    // Moves over a floor point, strikes and returns.
    void PressAt(float x, float z, bool withSound);
};

} // namespace game
