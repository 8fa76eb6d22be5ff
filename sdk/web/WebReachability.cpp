#include "sdk/web/WebReachability.h"

#include <emscripten/emscripten.h>

namespace sdk {
namespace {

// The formatter reads the JavaScript bodies below as C++ and breaks them ("!==" into "!= ="): hands off.
// clang-format off
EM_JS(int, BrowserOnline, (), { return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0; });
// clang-format on

} // namespace

bool WebReachability::NetworkUp() const {
    return BrowserOnline() != 0;
}

} // namespace sdk
