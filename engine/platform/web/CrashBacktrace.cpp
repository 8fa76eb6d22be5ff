// The web build's crash backtrace: the browser has no signals (a wasm trap ends in JavaScript, which logs its
// own stack), so only the terminate handler writes here, with the call stack emscripten reads from the
// browser.
#include "engine/diagnostics/CrashBacktrace.h"

#include <emscripten.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {

int CrashBacktrace::Prepare() {
    return 0;
}

void CrashBacktrace::Write(int fd) {
    if (fd < 0) {
        return;
    }
    int flags = EM_LOG_C_STACK | EM_LOG_JS_STACK;
    int size = emscripten_get_callstack(flags, nullptr, 0);
    std::vector<char> text(static_cast<size_t>(size > 0 ? size : 1), '\0');
    if (size > 0) {
        emscripten_get_callstack(flags, text.data(), size);
    }
    std::string out = "Backtrace:\n";
    out += text.data();
    if (out.back() != '\n') {
        out += '\n';
    }
    const char* at = out.data();
    size_t left = out.size();
    while (left > 0) {
        ssize_t put = ::write(fd, at, left);
        if (put <= 0) {
            return;
        }
        at += put;
        left -= static_cast<size_t>(put);
    }
}

} // namespace engine
