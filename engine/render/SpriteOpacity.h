// Where a picture is fully opaque, for the UI's occluders (engine/ui/UiRenderer): the largest rectangle of a
// sprite's pixels whose alpha is 255 everywhere. Drawn in alpha 1, every pixel the UI puts inside that
// rectangle replaces what the 3D drew below it, so the 3D need not shade there. Pure CPU work on the pixels a
// texture holds while it is uploaded (Sprite asks for it then); the scan is one pass over the rectangle.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class SpriteOpacity {
public:
    // The largest-area rectangle inside `rect` (x, y, w, h in pixels from the picture's top-left; clamped to
    // the picture) of the RGBA8 picture `width` x `height` whose every pixel has alpha 255, as (x, y, w, h)
    // in the same pixels; zero size when no pixel is opaque.
    static glm::ivec4 LargestOpaqueRect(const uint8_t* rgba, int width, int height, glm::ivec4 rect);
};

} // namespace engine
