// The engine's log: information, warning and error lines to the console and to a log file in the data folder.
// Listeners (tests, the crash log) see every line. The log is process-wide and safe to call from any thread.
// Debug lines (what a developer follows while playing: the answer picked, the answers enabled) are dropped
// unless the debug level is on (`--log-debug`); then they go everywhere the other lines go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Appends every later line to this file (the folder is created); an empty path closes it.
    static bool SetFile(const std::filesystem::path& file);
    static void SetConsole(bool enabled);
    // Console output at or above this level only (the file and listeners still get everything).
    static void SetConsoleLevel(LogLevel level);
    // Off by default; the app turns it on for `--log-debug`.
    static void SetDebug(bool enabled);
    static bool DebugEnabled();

    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static const char* LevelName(LogLevel level);
};

} // namespace engine
