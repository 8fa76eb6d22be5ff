/*
 * Sends each line to the console, the log file and the registered listeners, in that order. One
 * process-wide state holds the settings, guarded by a mutex except for the debug switch, which is
 * atomic. Write prints under the lock, then calls a copy of the listeners after releasing it.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::atomic<bool> debug = false; // read without the lock: a dropped debug line costs no locking
};

LogState& State() {
    static LogState* state = new LogState(); // never destroyed: lines may be written during static teardown
    return *state;
}

} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    if (level == LogLevel::Debug && !s.debug.load(std::memory_order_relaxed)) {
        return;
    }
    // Working from a copy means a listener removed by another thread during this call may still
    // receive this line.
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // A debug line that is on shows where an information line would.
        const LogLevel shown = level == LogLevel::Debug ? LogLevel::Info : level;
        // With the console level at Info, an enabled debug line prints; at Warning it is kept off
        // the console but still reaches the file and listeners.
        if (s.console && shown >= s.consoleLevel) {
            std::FILE* out = level <= LogLevel::Info ? stdout : stderr;
            std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
            std::fflush(out);
        }
        if (s.file.is_open()) {
            s.file << '[' << LevelName(level) << "] " << line << '\n';
            // Flushing after every line keeps the last messages on disk if the process aborts
            // right after logging.
            s.file.flush();
        }
        listeners = s.listeners;
    }
    // Called outside the lock so a listener may log or remove itself.
    for (auto& [id, listener] : listeners) {
        listener(level, line);
    }
}

// The old file is closed first, so a failed open returns false and leaves no log file in use.
bool Log::SetFile(const std::filesystem::path& file) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        s.file.close();
    }
    if (file.empty()) {
        return true;
    }
    std::error_code ec;
    // The error code overload does not throw; a folder that could not be made shows up as a failed
    // open below.
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::app);
    return s.file.is_open();
}

void Log::SetConsole(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Log::SetDebug(bool enabled) {
    State().debug.store(enabled, std::memory_order_relaxed);
}

bool Log::DebugEnabled() {
    return State().debug.load(std::memory_order_relaxed);
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer listener.
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

} // namespace engine
