// The drawn frame's size, pixel density and unsafe insets, kept per world: the platform or the renderer that
// draws the world's frames sets them, cameras and the UI read them through Screen's static calls. A new world
// starts with the headless portrait frame and no insets.
#pragma once

#include "engine/core/WorldService.h"

#include <glm/vec4.hpp>

namespace engine {

class ScreenState : public WorldService {
public:
    static constexpr int HEADLESS_WIDTH = 1080;
    static constexpr int HEADLESS_HEIGHT = 1920;

    int width = HEADLESS_WIDTH;
    int height = HEADLESS_HEIGHT;
    float dpiScale = 1.0f;
    glm::vec4 safeInsets{0.0f}; // left, bottom, right, top, in pixels
};

} // namespace engine
