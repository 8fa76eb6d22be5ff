/*
 * Turns the unsafe insets held by Screen into anchors for the owner's RectTransform. ScreenRect
 * takes the insets off the frame in pixels, and ApplyLayout divides the result by the frame size
 * to get anchor fractions. OnCreate and OnDestroy make the matching Announce calls.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void SafeArea::SetScreenInsets(glm::vec4 value) {
    Screen::SetSafeInsets(value);
}
glm::vec4 SafeArea::ScreenInsets() {
    return Screen::SafeInsets();
}

glm::vec4 SafeArea::ScreenRect() {
    const glm::vec4 insets = Screen::SafeInsets();
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    float left = std::min(insets.x, w), bottom = std::min(insets.y, h);
    // Insets larger than the frame give a zero size, not a negative one.
    float width = std::max(0.0f, w - left - insets.z), height = std::max(0.0f, h - bottom - insets.w);
    return glm::vec4(left, bottom, width, height);
}

void SafeArea::OnCreate() {
    RectTransform::Announce(*this, true);
}
void SafeArea::OnDestroy() {
    RectTransform::Announce(*this, false);
}

void SafeArea::ApplyLayout() {
    auto* rect = Owner().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    glm::vec4 safe = ScreenRect();
    // On a 1000 x 2000 frame with insets of 40 at the bottom and 100 at the top, the anchors run
    // from (0, 0.02) to (1, 0.95).
    glm::vec2 min(safe.x / w, safe.y / h);
    glm::vec2 max((safe.x + safe.z) / w, (safe.y + safe.w) / h);
    // A rectangle that already fits is not written again.
    if (rect->AnchorMin() != min || rect->AnchorMax() != max || rect->SizeDelta() != glm::vec2(0.0f) ||
        rect->AnchoredPosition() != glm::vec2(0.0f)) {
        rect->SetAnchors(min, max);
        rect->SetSizeDelta(glm::vec2(0.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    }
}

} // namespace engine
