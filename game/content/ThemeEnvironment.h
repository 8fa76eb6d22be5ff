// Marks one of the home screen's three theme environments (the stage and scenery around the home character),
// which the home screen switches on for the current theme. `blocks` are the environment's decorative blocks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class ThemeEnvironment : public engine::Component {
public:
    std::vector<engine::Handle<engine::MeshRenderer>> blocks;
};

} // namespace game
