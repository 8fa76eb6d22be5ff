// The SDL key codes the game understands, as engine keys.
#pragma once

#include "engine/input/Key.h"

namespace engine {

class SdlKeys {
public:
    static Key FromKeycode(int keycode);
};

} // namespace engine
