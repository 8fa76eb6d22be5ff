// The web build's rumble: the phone's own motor through the browser's vibration call (navigator.vibrate),
// which has one strength, so a pulse is as long as asked whatever its strengths. Browsers without it
// (desktops, some phones) report none.
#include "engine/input/Rumble.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// The formatter reads the JavaScript bodies below as C++ and breaks them ("!==" into "!= ="): hands off.
// clang-format off
EM_JS(int, BrowserCanVibrate, (), { return (typeof navigator !== "undefined" && navigator.vibrate) ? 1 : 0; });
EM_JS(int, BrowserVibrate, (int milliseconds), { return navigator.vibrate(milliseconds) ? 1 : 0; });
// clang-format on

} // namespace

bool Rumble::Available() {
    return BrowserCanVibrate() != 0;
}

bool Rumble::Play(float low, float high, int milliseconds) {
    if (!Available() || milliseconds <= 0 || (low <= 0.0f && high <= 0.0f)) {
        return false;
    }
    return BrowserVibrate(milliseconds) != 0;
}

} // namespace engine
