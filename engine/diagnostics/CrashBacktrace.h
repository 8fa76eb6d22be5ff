// The platform part of the crash log: the call stack written after a crash's cause, and the alternate signal
// stack that lets a stack overflow still be recorded. The desktop writes glibc's backtrace; the web build's
// version (engine/platform/web) writes the browser's stack and has no signals to prepare for.
#pragma once

namespace engine {

class CrashBacktrace {
public:
    // Called once when the handlers are installed, never inside a handler: loads what Write needs and gives
    // signal handlers a stack of their own. Returns the flags the signal handlers are installed with.
    static int Prepare();
    // Writes "Backtrace:\n" and the frames to the descriptor; async-signal-safe on the desktop.
    static void Write(int fd);
};

} // namespace engine
