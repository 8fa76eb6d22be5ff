// Framing of a shop picture: where a camera with a given rotation and lens must stand so that a set of points
// (the posed model's vertices) fills the picture with an even margin. Pure maths, no world needed.
//
// The fit is tight on the axis that limits it and centred on both: the outermost points left and right (and
// top and bottom) end up at the same distance from the picture's edges, so a model stands in the middle of
// its cell whatever its shape and the perspective.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <span>

namespace icons {

struct IconShot {
    glm::vec3 position{0.0f};
    float nearClip = 0.01f;
    float farClip = 100.0f;
};

class IconFraming {
public:
    // `rotation`: the camera's (it looks along its local +Z, +Y up); `fovDegrees`: vertical field of view;
    // `aspect`: width / height; `margin`: the share of the picture's width (height) kept free on each side.
    // Nothing when there are no points or the lens cannot hold them (margin of half the picture or more).
    static std::optional<IconShot> Fit(std::span<const glm::vec3> points, const glm::quat& rotation,
                                       float fovDegrees, float aspect, float margin);
};

} // namespace icons
