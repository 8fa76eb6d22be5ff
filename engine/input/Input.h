// What the player did this frame: the primary pointer (the left mouse button, or the first finger that
// touched the screen), keys and typed text. The platform feeds events in before each frame (PointerPressed
// ...); game code asks during the frame. An event fed between two frames belongs to the frame that comes
// next, so GetPointerDown() is true for exactly one frame per press, also for a press and release within one
// frame.
//
// Positions are in pixels of the drawn frame, origin at the bottom-left corner (the same space as
// Camera::WorldToScreenPoint). The state belongs to the current world (InputState): a new world starts
// with nothing held; without a world every query reads "nothing" and feeding is refused with a log line.
// Main thread only; tests feed it the same way the platform does.
#pragma once

#include "engine/input/Key.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace engine {

class Input {
public:
    // The primary pointer went down / up this frame; is down now (also on the frame of a quick tap).
    static bool GetPointerDown();
    static bool GetPointerUp();
    static bool GetPointer();
    static glm::vec2 PointerPosition();
    // Where the current (or last) press started.
    static glm::vec2 PointerDownPosition();

    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKey(Key key);
    // Escape on a desktop, the back button on a phone, this frame.
    static bool BackPressed();

    // UTF-8 text typed this frame (empty when none).
    static const std::string& TextThisFrame();
    // An input field asks for text while it has the focus (on a phone this shows the keyboard).
    static void SetTextInputActive(bool active);
    static bool TextInputActive();

    // Feeding, by the platform and by tests.
    static void PointerPressed(glm::vec2 position);
    static void PointerMoved(glm::vec2 position);
    static void PointerReleased(glm::vec2 position);
    static void KeyPressed(Key key);
    static void KeyReleased(Key key);
    static void TextEntered(std::string_view utf8);
    // Forgets every state (between tests, or when the app loses the focus with buttons held).
    static void Reset();
};

} // namespace engine
