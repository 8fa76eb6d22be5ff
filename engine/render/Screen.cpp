#include "engine/render/Screen.h"

namespace engine {
namespace {
int width = Screen::HEADLESS_WIDTH;
int height = Screen::HEADLESS_HEIGHT;
float dpi = 1.0f;
} // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}
float Screen::DpiScale() {
    return dpi;
}

void Screen::SetSize(int w, int h, float dpiScale) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
    dpi = dpiScale > 0.0f ? dpiScale : 1.0f;
}

} // namespace engine
