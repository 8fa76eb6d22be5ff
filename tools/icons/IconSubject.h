// What a shop picture shows: a character in a fixed pose of its "Idle" clip (wearing its own default hat, as
// it does in the game when no hat is chosen), or a hat on its own. The subject stands at the origin in its
// own orientation (front +Z); the stage turns the camera, not the model, so every picture sees it the same
// way.
//
// Points() lists where the drawn vertices are this frame, skinned on the CPU the way the vertex shader skins
// them, so the framing fits the pose that is drawn rather than a loose box.
#pragma once

#include "engine/core/GameObject.h"
#include "tools/icons/IconJob.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace icons {

class IconSubject {
public:
    static constexpr const char* POSE_CLIP = "Idle";
    static constexpr float POSE_SECONDS = 0.5f; // the chest part-way up a breath, ears and tails mid-swing
    // Outlines are sized for a small figure on a phone screen; a picture that the figure fills needs them
    // bolder to read the same.
    static constexpr float OUTLINE_SCALE = 9.0f;

    // The subject of `job`, or null (logged) when its model cannot be loaded.
    static engine::GameObject* Show(const IconJob& job, std::string& error);
    static std::vector<glm::vec3> Points(const engine::GameObject& root);
    // How far the outlines reach beyond the vertices, as a share of the picture's height (the toon outline is
    // a number of pixels that grows with the frame, not with the model).
    static float OutlineShare(const engine::GameObject& root);
};

} // namespace icons
