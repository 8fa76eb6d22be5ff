// What the renderer needs of the window it draws into: the size of the drawable in pixels (larger than the
// window on high-DPI screens) and of the window in points. Implemented by the window backend.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual glm::ivec2 WindowSize() const = 0;
};

} // namespace engine
