// A component that positions the children of its object (a grid of shop cells) or sizes its own rectangle to
// its content. The UI system calls ApplyLayout on every active controller, parents before children, before it
// syncs the rectangles each frame; a controller may also run it at once when asked for fresh positions.
#pragma once

namespace engine {

class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void ApplyLayout() = 0;
};

} // namespace engine
