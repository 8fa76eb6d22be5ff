// The panel that covers a game frozen by a lost connection. Its root object is inactive while the connection
// is good; activating it plays the entry (from below the screen up past the centre, then settling at the
// centre, both moves on real time, since the game beneath is frozen). It shows the waiting view until the
// watchdog calls ActivateGotConnected. The player cannot close it. The builder sets the panel rectangle and
// the two views.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class ConnectionPopup : public engine::Component {
public:
    engine::Handle<engine::RectTransform> _popup;
    engine::Handle<engine::GameObject> _waitingForConnectionContainer;
    engine::Handle<engine::GameObject> _gotConnectedContainer;
    float _animationDuration = 1.0f;
    float _bounceDuration = 0.5f; // kept for the layout's authors; the entry does not use it
    float _bounceStrength = 0.5f; // likewise
    glm::vec2 _startPosition{0.0f};
    glm::vec2 _centerPosition{0.0f};
    glm::vec2 _overshootPosition{0.0f};

    void ActivateGotConnected();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
