/*
 * Opens a library on demand, remembers the outcome and looks up symbols in it. Open comes first:
 * until it succeeds, Find returns null. The mutex guards the handle, the tried flag and the error
 * text, so that concurrent callers share one attempt and its answer.
 */
#include "engine/core/SharedLibrary.h"

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
// The web build links what it uses statically: nothing is opened at run time.
#else
#include <dlfcn.h>
#endif

namespace engine {

SharedLibrary::SharedLibrary(std::string file, std::string feature)
    : file(std::move(file)), feature(std::move(feature)) {}

bool SharedLibrary::Open() {
    std::lock_guard lock(mutex);
    if (tried) {
        return handle != nullptr;
    }
    // Set before the attempt, so a failure is remembered too and later calls return false without
    // trying or logging again.
    tried = true;
#if defined(__EMSCRIPTEN__)
    error = "no shared libraries on the web";
#else
    // RTLD_LOCAL: its symbols serve only our lookups, never another library's.
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Read once into a variable, because dlerror clears its message when it is called.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown error";
    }
#endif
    if (handle == nullptr) {
        Log::Warning("Failed to load '" + file + "': " + error + ". Running without " + feature + ".");
        return false;
    }
    return true;
}

bool SharedLibrary::IsOpen() {
    std::lock_guard lock(mutex);
    return handle != nullptr;
}

std::string SharedLibrary::File() {
    std::lock_guard lock(mutex);
    // Returned by value, since a reference would still be in use after the lock is released.
    return file;
}

std::string SharedLibrary::Error() {
    std::lock_guard lock(mutex);
    return error;
}

void* SharedLibrary::Find(const char* symbol) {
    std::lock_guard lock(mutex);
    if (handle == nullptr) {
        return nullptr;
    }
#if defined(__EMSCRIPTEN__)
    (void)symbol;
    return nullptr;
#else
    void* address = dlsym(handle, symbol);
    if (address == nullptr) {
        error = std::string("no symbol '") + symbol + "'";
    }
    return address;
#endif
}

void SharedLibrary::Fail(const std::string& reason) {
    {
        // The inner block releases the mutex before the log call. The tried flag stays set, so a
        // later Open() returns false and does not load again.
        std::lock_guard lock(mutex);
        handle = nullptr; // stays mapped: closing a half-used library is not worth the risk
        error = reason;
    }
    Log::Warning("Failed to load '" + file + "': " + reason + ". Running without " + feature + ".");
}

void SharedLibrary::ReplaceFileForTests(std::string replacement) {
    std::lock_guard lock(mutex);
    file = std::move(replacement);
    handle = nullptr;
    tried = false;
    error.clear();
}

} // namespace engine
