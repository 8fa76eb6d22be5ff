// Attribute locations shared by every shader and vertex array of the renderer (and the UI's).
#pragma once

namespace engine {

struct VertexLayout {
    static constexpr unsigned POSITION = 0;
    static constexpr unsigned NORMAL = 1;
    static constexpr unsigned UV = 2;
    static constexpr unsigned COLOR = 3;
    static constexpr unsigned JOINTS = 4;
    static constexpr unsigned WEIGHTS = 5;
    static constexpr unsigned OUTLINE_NORMAL = 6;
    static constexpr unsigned EMISSION = 7;
};

} // namespace engine
