/*
 * Translates SDL keycodes into the engine's keys: runs of letters, digits and function keys by
 * offset, the rest one by one. Keycodes follow the keyboard layout, not the physical position of a
 * key.
 */
#include "engine/platform/sdl/SdlKeys.h"

#include <SDL2/SDL.h>

namespace engine {

Key SdlKeys::FromKeycode(int keycode) {
    // The offset needs Key::A to Key::Z to be consecutive and in order, as SDL's are: SDLK_c -
    // SDLK_a is 2, giving Key::A + 2. The digits and F1 to F12 rely on the same.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (keycode - SDLK_0));
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    }
    switch (keycode) {
    case SDLK_ESCAPE:
        return Key::Escape;
    // The back button on Android.
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    default:
        return Key::Unknown;
    }
}

} // namespace engine
