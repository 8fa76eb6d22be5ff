/*
 * Registers the mask with its object's RectTransform while it exists, and computes its clip box
 * from that rectangle.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void RectMask::OnCreate() {
    RectTransform::Announce(*this, true);
}
void RectMask::OnDestroy() {
    RectTransform::Announce(*this, false);
}

glm::vec4 RectMask::CanvasClip() const {
    const auto* rect = Owner().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return glm::vec4(0.0f);
    }
    Rect local = rect->LocalRect();
    glm::mat4 toCanvas = rect->LocalToCanvas();
    glm::vec2 low(1.0e9f), high(-1.0e9f);
    const glm::vec2 corners[4] = {
        local.min, {local.Max().x, local.min.y}, local.Max(), {local.min.x, local.Max().y}};
    // Taking the extremes of all four corners keeps min below max even when a negative scale flips
    // the rectangle.
    for (const auto& corner : corners) {
        glm::vec2 p = glm::vec2(toCanvas * glm::vec4(corner, 0.0f, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return glm::vec4(low, high);
}

} // namespace engine
