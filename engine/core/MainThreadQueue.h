// Work handed to the main thread by worker threads (web completions, loaders). Post() is safe from any
// thread; the World drains the queue at the start of each frame, so every completion runs inside the frame
// loop.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted so far; work posted while draining waits for the next frame.
    void Drain();
    bool Empty() const;
    // Called (from the posting thread) after each Post: the app's loop may be asleep on a still screen.
    void SetWake(std::function<void()> wake);

private:
    mutable std::mutex mutex;
    std::function<void()> wakeUp;
    std::vector<std::function<void()>> pending;
};

} // namespace engine
