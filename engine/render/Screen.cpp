/*
 * Passes the static reads and writes on to the current world's ScreenState, looked up again at
 * each call, and clamps what the setters are given.
 */
#include "engine/render/Screen.h"

#include "engine/core/Guard.h"
#include "engine/core/World.h"

#include <glm/common.hpp>

namespace engine {
namespace {

const ScreenState& Read() {
    // Shared by reads made without a world; it keeps the defaults, since Write does not hand it
    // out.
    static const ScreenState headless;
    return World::HasCurrent() ? World::Current().Service<ScreenState>() : headless;
}

ScreenState* Write() {
    ENGINE_GUARD_RETURN(World::HasCurrent(), nullptr, "The screen was set with no world.");
    return &World::Current().Service<ScreenState>();
}

} // namespace

int Screen::Width() {
    return Read().width;
}
int Screen::Height() {
    return Read().height;
}
float Screen::DpiScale() {
    return Read().dpiScale;
}

void Screen::SetSize(int w, int h, float dpiScale) {
    if (ScreenState* s = Write()) {
        // A zero or negative value becomes 1: SetSize(0, 1920, 0) stores 1 x 1920 at scale 1.
        s->width = w > 0 ? w : 1;
        s->height = h > 0 ? h : 1;
        s->dpiScale = dpiScale > 0.0f ? dpiScale : 1.0f;
    }
}

glm::vec4 Screen::SafeInsets() {
    return Read().safeInsets;
}

void Screen::SetSafeInsets(glm::vec4 insets) {
    if (ScreenState* s = Write()) {
        s->safeInsets = glm::max(insets, glm::vec4(0.0f));
    }
}

} // namespace engine
