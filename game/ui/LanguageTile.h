// One language of the picker: a flag and a name in a frame whose outline turns green and whose check mark
// pops in when it is the chosen language.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Graphic;
} // namespace engine

namespace game {

class LanguageTile : public engine::Component {
public:
    static constexpr glm::vec4 SELECTED_COLOR{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 NORMAL_COLOR{0.95f, 0.95f, 0.95f, 1.0f};
    static constexpr float DURATION = 0.35f;

    engine::Handle<engine::Graphic> outlineImage;
    engine::Handle<engine::GameObject> checkMark;

    // Shows the tile as chosen (true) or not.
    void ToggleCheck(bool state);
};

} // namespace game
