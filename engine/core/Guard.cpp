/*
 * Turns a failed check into an error line that names the condition and its place in the source.
 * Failed limits the output of one guard through the counter passed in, while Fatal logs and ends
 * the process.
 */
#include "engine/core/Guard.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::guard {
namespace {

std::string Where(const char* condition, const char* file, int line) {
    std::string_view path(file);
    // The path from the repository's top folder is enough to find the line.
    size_t cut = std::string_view::npos;
    // The earliest match wins, so "/home/engine/core/Log.cpp" becomes "engine/core/Log.cpp"; with
    // no match npos survives and the whole path is kept.
    for (std::string_view top : {"/engine/", "/sdk/", "/game/", "/app/", "/tools/", "/tests/", "/samples/"}) {
        cut = std::min(cut, path.find(top));
    }
    if (cut != std::string_view::npos) {
        path = path.substr(cut + 1);
    }
    return " [" + std::string(condition) + " failed at " + std::string(path) + ":" + std::to_string(line) + "]";
}

} // namespace

void Failed(std::atomic<int>& count, const char* condition, const std::string& message, const char* file,
            int line) {
    // fetch_add returns the old count, so failures 0 to 9 are logged, number 10 prints the closing
    // notice and later ones stay silent, even when threads fail together.
    int seen = count.fetch_add(1, std::memory_order_relaxed);
    if (seen < GUARD_LOG_LIMIT) {
        Log::Error(message + Where(condition, file, line));
    } else if (seen == GUARD_LOG_LIMIT) {
        Log::Error("Further failures of this guard are not logged" + Where(condition, file, line));
    }
}

void Fatal(const char* condition, const std::string& message, const char* file, int line) {
    Log::Error(message + Where(condition, file, line));
    std::abort();
}

} // namespace engine::guard
