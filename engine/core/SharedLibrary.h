// A system library the engine opens when it is first needed rather than at start (dlopen): the web client's
// libcurl, the zip reader's libzip and the sound device's SDL_mixer each bring a few dozen libraries of their
// own, which the dynamic loader would otherwise map and relocate before the first frame, and which many runs
// never use. One instance per library, living for the process (the libraries are never closed); Open() is
// safe from any thread and opens at most once. A library that does not open logs one line and stays closed:
// its feature reports the failure, the game goes on without it.
#pragma once

#include <mutex>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // `file` is what dlopen searches for (the library's soname); `feature` names what is lost without it in
    // the failure's log line ("downloads", "sound").
    SharedLibrary(std::string file, std::string feature);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library the first time; later calls return the first answer. A failure logs
    // "Failed to load '<file>': <reason>. Running without <feature>." once.
    bool Open();
    bool IsOpen();
    // What dlopen looks for.
    std::string File();
    // Why the library is not open ("" when it is, or before the first Open()).
    std::string Error();
    // The address of `symbol` in the opened library, or nullptr (then Error() tells which was missing).
    void* Find(const char* symbol);
    // Sets `function` to `symbol`'s address; false when the library lacks it.
    template <typename Function> bool Bind(Function*& function, const char* symbol) {
        function = reinterpret_cast<Function*>(Find(symbol));
        return function != nullptr;
    }
    // Marks the library unusable (a required symbol is missing): logged as a failed load.
    void Fail(const std::string& reason);

    // Tests: look for another file from the next Open() on, as if nothing had been opened yet (a handle
    // already opened stays mapped).
    void ReplaceFileForTests(std::string replacement);

private:
    std::mutex mutex;
    std::string file;
    std::string feature;
    void* handle = nullptr;
    bool tried = false;
    std::string error;
};

} // namespace engine
