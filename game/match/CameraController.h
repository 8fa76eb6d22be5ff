// The match camera's framing: on creation it blends between two authored positions and fields of view by the
// screen's aspect (t = 1.5 - 2.75 x width / height, not clamped), so a taller phone stands further back and
// sees the same arena; FocusToPlayer is the closing move onto the winner. Sits on the main camera of the Game
// scene. Reach tells what the camera can ever show in a match, so the arena and the scenery can leave out the
// rest once, when they are built.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

#include <glm/glm.hpp>
#include <vector>

namespace game {

class CameraController : public engine::Component {
public:
    // The screens a match is framed for: the tallest phones to a square window.
    static constexpr float MIN_ASPECT = 0.4f;
    static constexpr float MAX_ASPECT = 1.0f;
    // The closing move: above and in front of the winner, looking down this much.
    static constexpr glm::vec3 WINNER_OFFSET{0.0f, 1.5f, -3.5f};
    static constexpr float WINNER_PITCH = 20.0f;

    // Every place the camera can look from over a match and every way it can turn: framed for any screen from
    // MIN_ASPECT to MAX_ASPECT, then the closing move onto a winner anywhere on `ground`, every pose on the
    // way included. The eyes are samples: no place the camera passes is further than `spacing` from one.
    struct Sight {
        std::vector<glm::vec3> eyes;
        float spacing = 0.0f;
        float lowestPitch = 0.0f;  // degrees below the horizon of the view's centre line, least ...
        float highestPitch = 0.0f; // ... and most
        float halfHeight = 90.0f;  // half the field of view up and down, degrees
        float halfWidth = 90.0f;   // and sideways, on the widest screen
        float farClip = 1e9f;
        bool everything = true; // a camera this cannot follow (turned sideways): it may see anything

        std::vector<glm::vec3> corners;   // every place the camera passes lies inside their convex hull
        std::vector<glm::vec3> roughEyes; // fewer samples, further apart
        float roughSpacing = 0.0f;

        // Whether some pose may show part of the sphere.
        bool MightSee(const glm::vec3& centre, float radius) const;

    private:
        bool Sees(const std::vector<glm::vec3>& from, float apart, const glm::vec3& centre,
                  float radius) const;
    };
    Sight Reach(const engine::Bounds& ground) const;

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
