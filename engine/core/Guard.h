// Guards for the edges of an API: checks of what a caller can get wrong.
//
//   ENGINE_GUARD(condition, message)                 logs an error and returns from a void function
//   ENGINE_GUARD_RETURN(condition, value, message)   the same, returning `value`
//   ENGINE_ASSERT(condition, message)                debug builds: logs and aborts; release builds: nothing
//   ENGINE_CHECK(condition, message)                 every build: logs and aborts (nothing sane to go on with)
//
// A failed guard costs the caller one error line, never the frame: use it wherever a wrong call can be refused
// (an unknown name, a cycle, a call on something that is being destroyed). The aborting forms are for the few
// places that must hand back a reference and have none (no current world, an empty handle's target).
// `message` is anything a std::string can be built from; it is only evaluated when the check fails. Each guard
// logs its first GUARD_LOG_LIMIT failures and then one line saying it goes quiet, so a guard hit every frame does
// not drown the log. The line reads "<message> [<condition> failed at <file>:<line>]".
#pragma once

#include <atomic>
#include <string>

namespace engine::guard {

inline constexpr int GUARD_LOG_LIMIT = 10;

// Logs the failure unless this site already logged GUARD_LOG_LIMIT of them.
void Failed(std::atomic<int>& count, const char* condition, const std::string& message, const char* file,
            int line);
[[noreturn]] void Fatal(const char* condition, const std::string& message, const char* file, int line);

} // namespace engine::guard

#define ENGINE_GUARD_IMPL(condition, message, ...)                                                                \
    do {                                                                                                          \
        if (!(condition)) [[unlikely]] {                                                                          \
            static std::atomic<int> engineGuardFailures{0};                                                       \
            ::engine::guard::Failed(engineGuardFailures, #condition, std::string(message), __FILE__, __LINE__);   \
            return __VA_ARGS__;                                                                                   \
        }                                                                                                         \
    } while (false)

#define ENGINE_GUARD(condition, message) ENGINE_GUARD_IMPL(condition, message)
#define ENGINE_GUARD_RETURN(condition, value, message) ENGINE_GUARD_IMPL(condition, message, value)

#define ENGINE_CHECK(condition, message)                                                                          \
    do {                                                                                                          \
        if (!(condition)) [[unlikely]] {                                                                          \
            ::engine::guard::Fatal(#condition, std::string(message), __FILE__, __LINE__);                        \
        }                                                                                                         \
    } while (false)

#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message)                                                                         \
    do {                                                                                                          \
    } while (false)
#else
#define ENGINE_ASSERT(condition, message) ENGINE_CHECK(condition, message)
#endif
