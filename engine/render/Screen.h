// The size of the drawn frame in pixels. A window sets it every frame from its drawable size (which is larger
// than the window on high-DPI screens); headless runs keep a 1080 x 1920 portrait frame so that cameras and
// the UI see the phone's shape. DpiScale is drawable pixels per window point. The safe-area insets are the
// parts of the frame a notch, a cut-out or a rounded corner covers (the platform reports them; desktop and
// headless runs have none).
//
// The values belong to the current world (ScreenState): without one the reads give the headless frame and
// setting them is refused with a log line.
#pragma once

#include "engine/render/ScreenState.h"

#include <glm/vec4.hpp>

namespace engine {

class Screen {
public:
    static constexpr int HEADLESS_WIDTH = ScreenState::HEADLESS_WIDTH;
    static constexpr int HEADLESS_HEIGHT = ScreenState::HEADLESS_HEIGHT;

    static int Width();
    static int Height();
    static float Aspect() {
        return Height() > 0 ? static_cast<float>(Width()) / static_cast<float>(Height()) : 1.0f;
    }
    static float DpiScale();
    static void SetSize(int width, int height, float dpiScale = 1.0f);

    // Left, bottom, right, top, in pixels of the frame (never negative).
    static glm::vec4 SafeInsets();
    static void SetSafeInsets(glm::vec4 insets);
};

} // namespace engine
