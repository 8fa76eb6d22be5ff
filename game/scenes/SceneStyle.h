// Colours and sizes the scenes share, so the screens read as one game.
#pragma once

#include <glm/glm.hpp>

namespace game {

struct SceneStyle {
    static constexpr glm::vec4 SPLASH_BACKGROUND{0.36f, 0.62f, 0.98f, 1.0f};
    static constexpr glm::vec4 HOME_BACKGROUND{0.52f, 0.80f, 0.99f, 1.0f};
    static constexpr glm::vec4 TITLE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 TEXT_DARK{0.16f, 0.20f, 0.33f, 1.0f};
};

} // namespace game
