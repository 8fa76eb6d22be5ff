// The pop-up entrance shared by the connection popup and the rating prompt: the panel rises past its centre
// (out-quad), pauses a tenth of a second and settles on it (in-out-quad), in real time so it also runs while
// the game is frozen. The caller owns the panel; the tweens die with it.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
}

namespace game {

class PopupMotion {
public:
    static void RiseAndSettle(engine::RectTransform& panel, glm::vec2 overshoot, glm::vec2 center,
                              float duration);
};

} // namespace game
