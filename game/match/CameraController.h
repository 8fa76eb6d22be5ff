// The match camera's framing: on creation it blends between two authored positions and fields of view by the
// screen's aspect (t = 1.5 - 2.75 x width / height, not clamped), so a taller phone stands further back and
// sees the same arena; FocusToPlayer is the closing move onto the winner. Sits on the main camera of the Game
// scene.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class CameraController : public engine::Component {
public:
    float cameraElevation = 0.0f;
    float aspectRatio = 0.5625f;
    // The arena's suggested framing; the scene builder may set others.
    glm::vec3 cameraStart{0.0f, 7.4f, -9.4f};
    glm::vec3 cameraEnd{0.0f, 14.9f, -18.75f};
    float fovStart = 46.0f;
    float fovEnd = 56.0f;

    // The blend factor for a screen aspect (width / height).
    static float Elevation(float aspect) { return 1.5f - 2.75f * aspect; }

    void OnCreate() override;
    // Applies the framing for the camera's current aspect (what creation does; again after a resize).
    void Frame();
    void FocusToPlayer();
};

} // namespace game
