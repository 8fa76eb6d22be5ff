#include "sdk/web/WebReachability.h"

#include <emscripten/emscripten.h>

namespace sdk {
namespace {

EM_JS(int, BrowserOnline, (), { return (typeof navigator == = "undefined" || navigator.onLine) ? 1 : 0; });

} // namespace

bool WebReachability::NetworkUp() const {
    return BrowserOnline() != 0;
}

} // namespace sdk
