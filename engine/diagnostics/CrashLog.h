// The crash log: a file in the data folder (<data>/logs/crash.log, kept across runs and appended to) for the
// lines that matter after a crash: the lines the game marks as crash-relevant (Write) and the cause of a
// crash itself. InstallHandlers() sets an uncaught-error handler (std::set_terminate) and handlers for the
// fatal signals SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS; they record the cause (the exception's text, or
// the signal) with a backtrace, then let the process end the way it would have without them (the signal's
// previous handler runs, so sanitizers and core dumps still work). The signal path only makes
// async-signal-safe calls on a file opened beforehand. The app opens the log and installs the handlers at
// start. Process-wide; Write is safe from any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

class CrashLog {
public:
    static constexpr const char* FILE_NAME = "crash.log";

    // Appends to `file` from now on (its folder is created); false, logged, when it cannot be opened.
    static bool Open(const std::filesystem::path& file);
    static void Close();
    static bool IsOpen();
    static std::filesystem::path File();

    // One crash-relevant line, time-stamped (UTC), written through at once. Without an open file it goes
    // nowhere.
    static void Write(std::string_view line);

    // Idempotent. Crashes are recorded in whichever file is open when they happen.
    static void InstallHandlers();
    static bool HandlersInstalled();
};

} // namespace engine
