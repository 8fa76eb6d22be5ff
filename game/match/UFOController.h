// The Space theme's UFO: it flies in over the wrong area ("Move"), the camera zooms in, its beam lifts the
// losers up while they shrink to nothing, and it leaves. Its "Move" animation calls PlayAudio (the "UFO"
// sound) and GoBack (stop following the target) at the moments it sets. Times from Fire: heading for the
// hover point and zooming in from 0 s, the victims rise 2 to 3.5 s, play "Fall" at 2.2 s, shrink 2.45 to 3.7
// s, the camera zooms back out 3 to 4 s.
#pragma once

#include "game/match/FinisherController.h"

#include <glm/glm.hpp>

namespace game {

class UFOController : public FinisherController {
public:
    // Between the two areas of a two-answer arena, where the victims are lifted to (0.5 above it).
    static constexpr glm::vec3 HOVER_POINT{0.0f, 1.5f, -1.0f};
    static constexpr float HOVER_HEIGHT = 1.5f;
    static constexpr float SMOOTH_TIME = 0.3f;
    static constexpr float ZOOM = 7.5f;

    UFOController() { additionalDelayBetweenRounds = 2.5f; } // once the saucer has left

    glm::vec3 targetPos{0.0f};
    bool shouldMove = false;
    glm::vec3 velocity{0.0f};

    // The point over an area the UFO hovers at: over its centre, a little toward the camera.
    static glm::vec3 HoverOver(const AnswerArea& area);
    // One step of a critically damped follow (the engine-agnostic smooth damp), advancing `velocity`.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                float smoothTime, float deltaTime);

    void OnUpdate() override;
    void Fire(int correctAnswer, const std::vector<Character*>& characters) override;
    void MoveForCapture();
    void PlayAudio();
    void GoBack();

private:
    void MoveTo(const glm::vec3& hover, bool zoomCamera);
};

} // namespace game
