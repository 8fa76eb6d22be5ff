// Keeps its rectangle inside the part of the screen that no notch, camera cut-out or rounded corner covers:
// put it on a direct child of a screen-space canvas (it sets that child's anchors) and lay the screen's
// widgets out inside it. The platform reports the unsafe insets in pixels (SetScreenInsets); desktop and
// headless runs have none.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"

#include <glm/glm.hpp>

namespace engine {

class SafeArea : public Component, public LayoutController {
public:
    // Left, bottom, right, top, in pixels of the frame: the current world's Screen::SafeInsets.
    static void SetScreenInsets(glm::vec4 insets);
    static glm::vec4 ScreenInsets();
    // The safe part of the frame in pixels: x, y (bottom-left), width, height.
    static glm::vec4 ScreenRect();

    void ApplyLayout() override;
    void OnCreate() override;
    void OnEnable() override { ApplyLayout(); }
    void OnDestroy() override;
};

} // namespace engine
