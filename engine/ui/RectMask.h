// Clips the children of its object to its rectangle, for drawing and for touches: a scroll view's viewport
// shows (and lets you tap) only the cells inside it. Clipping is by the rectangle's box on the canvas, so a
// mask should not be rotated. Masks nest (the clip is the intersection). Disabling the component lifts the
// clip.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class RectMask final : public Component {
public:
    // The clip box in canvas space: min x, min y, max x, max y.
    glm::vec4 CanvasClip() const;

    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace engine
