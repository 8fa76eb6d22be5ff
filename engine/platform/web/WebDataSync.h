// Keeps the browser's copy of the data folder up to date. The page mounts /data from IndexedDB before main
// runs (shell.html), so the folder holds the last session's save; every change made through Files (an atomic
// write, a move, a remove) is copied back at the start of the next frame. One copy runs at a time; changes
// made while it runs start another when it is done. Owned by the WebPlatform.
#pragma once

#include <cstdint>

namespace engine {

class WebDataSync {
public:
    // Starts a copy when the data folder changed since the last one.
    void Tick();
    // Starts a copy now if anything changed (the page is being hidden: it may never come back).
    void Flush() { Tick(); }

private:
    uint64_t copiedChanges = 0;
};

} // namespace engine
