// The keys of the browser's keyboard events (KeyboardEvent.code: "KeyA", "Digit1", "Escape") as engine keys.
#pragma once

#include "engine/input/Key.h"

namespace engine {

class WebKeys {
public:
    static Key FromCode(const char* code);
};

} // namespace engine
