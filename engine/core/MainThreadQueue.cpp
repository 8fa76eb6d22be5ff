/*
 * Collects callbacks from any thread under a mutex and runs them in posting order on the thread
 * that calls Drain.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(work));
        wake = wakeUp;
    }
    // Called on a copy after unlocking, so the wake function may use this queue without
    // deadlocking.
    if (wake) {
        wake();
    }
}

void MainThreadQueue::SetWake(std::function<void()> wake) {
    std::lock_guard lock(mutex);
    wakeUp = std::move(wake);
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex);
        // Swapping empties the queue, and running outside the lock lets work post more.
        now.swap(pending);
    }
    for (auto& work : now) {
        work();
    }
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex);
    return pending.empty();
}

} // namespace engine
