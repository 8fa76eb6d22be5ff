// The size of the drawn frame in pixels. A window sets it every frame from its drawable size (which is larger
// than the window on high-DPI screens); headless runs keep a 1080 x 1920 portrait frame so that cameras and
// the UI see the phone's shape. DpiScale is drawable pixels per window point.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int HEADLESS_WIDTH = 1080;
    static constexpr int HEADLESS_HEIGHT = 1920;

    static int Width();
    static int Height();
    static float Aspect() {
        return Height() > 0 ? static_cast<float>(Width()) / static_cast<float>(Height()) : 1.0f;
    }
    static float DpiScale();
    static void SetSize(int width, int height, float dpiScale = 1.0f);
};

} // namespace engine
