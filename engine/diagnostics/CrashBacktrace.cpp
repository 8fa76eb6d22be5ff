#include "engine/diagnostics/CrashBacktrace.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int MAX_FRAMES = 64;
char alternateStack[64 * 1024];

} // namespace

int CrashBacktrace::Prepare() {
    void* warmUp[1];
    ::backtrace(warmUp, 1); // loads the unwinder now, not inside a signal handler

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr); // a stack overflow still leaves room to record it
    return SA_ONSTACK;
}

void CrashBacktrace::Write(int fd) {
    if (fd < 0) {
        return;
    }
    void* frames[MAX_FRAMES];
    int count = ::backtrace(frames, MAX_FRAMES);
    static constexpr char TITLE[] = "Backtrace:\n";
    if (::write(fd, TITLE, sizeof TITLE - 1) < 0) {
        return;
    }
    ::backtrace_symbols_fd(frames, count, fd);
}

} // namespace engine
