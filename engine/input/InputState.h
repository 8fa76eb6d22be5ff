// What Input knows of the pointer, the keys and typed text, kept per world: each world (an app run, a test)
// starts with nothing held. Input's static calls read and feed the current world's copy; the frame numbers
// are that world's (Time::FrameCount).
#pragma once

#include "engine/core/WorldService.h"
#include "engine/input/Key.h"

#include <array>
#include <glm/vec2.hpp>
#include <string>

namespace engine {

class InputState : public WorldService {
public:
    static constexpr unsigned long long NEVER = ~0ull;

    struct Button {
        bool held = false;
        unsigned long long downFrame = NEVER;
        unsigned long long upFrame = NEVER;
    };

    Button pointer;
    glm::vec2 position{0.0f};
    glm::vec2 downPosition{0.0f};
    std::array<Button, static_cast<size_t>(Key::Count)> keys{};
    std::string text;
    unsigned long long textFrame = NEVER;
    bool textInputActive = false;

    // Forgets what is held and typed; an input field's request for text stays.
    void Clear() {
        bool textActive = textInputActive;
        *this = InputState();
        textInputActive = textActive;
    }
};

} // namespace engine
