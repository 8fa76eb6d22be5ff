#include "engine/io/WriteQueue.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <system_error>
#include <utility>

namespace engine {

WriteQueue::WriteQueue(std::function<void()> wakeUp) : wake(std::move(wakeUp)) {
    try {
        writer = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No threads here (the web build): Queue() writes at once.
    }
}

WriteQueue::~WriteQueue() {
    Flush();
    std::unique_lock lock(mutex);
    if (!batches.empty()) {
        size_t left = 0;
        for (const Batch& batch : batches) {
            left += batch.writes.size() - batch.next;
        }
        Log::Error("Failed to write '" + batches.front().writes[batches.front().next].file.string() +
                   "': the disk still refuses it at the end; " + std::to_string(left) +
                   " write(s) from there on are given up.");
    }
    stopping = true;
    lock.unlock();
    wakeWriter.notify_one();
    if (writer.joinable()) {
        writer.join();
    }
}

void WriteQueue::Queue(std::vector<Write> writes, Done done) {
    if (writes.empty()) {
        return;
    }
    std::unique_lock lock(mutex);
    // The last queued write and the first new one replace the same file: when the older one has not started,
    // it is folded into the newer (its state on the disk would only have been passed through).
    Batch* last = batches.empty() ? nullptr : &batches.back();
    if (last != nullptr) {
        size_t lastIndex = last->writes.size() - 1;
        bool isHead = last == &batches.front();
        bool started = isHead && (lastIndex < last->next || (lastIndex == last->next && writing));
        if (!started && last->writes[lastIndex].file == writes.front().file) {
            last->writes[lastIndex] = std::move(writes.front());
            for (size_t i = 1; i < writes.size(); ++i) {
                last->writes.push_back(std::move(writes[i]));
            }
            if (done) {
                last->done.push_back(std::move(done));
            }
            writes.clear();
        }
    }
    if (!writes.empty()) {
        Batch batch;
        batch.writes = std::move(writes);
        if (done) {
            batch.done.push_back(std::move(done));
        }
        batches.push_back(std::move(batch));
    }
    ++asked; // something new: a failed write at the head is tried again
    if (writer.joinable()) {
        lock.unlock();
        wakeWriter.notify_one();
        return;
    }
    while (!batches.empty() && WriteHead(lock)) {
    }
}

bool WriteQueue::Flush() {
    std::unique_lock lock(mutex);
    const uint64_t ask = ++asked;
    if (writer.joinable()) {
        // A try already under way when this was asked does not count: one starts after it.
        wakeWriter.notify_one();
        settled.wait(lock, [this, ask] { return batches.empty() || (failed && failedAsk >= ask); });
    } else {
        while (!batches.empty() && WriteHead(lock)) {
        }
    }
    return batches.empty();
}

void WriteQueue::Deliver() {
    std::vector<Result> finished;
    {
        std::lock_guard lock(mutex);
        finished.swap(results);
    }
    for (Result& result : finished) {
        for (Done& done : result.done) {
            done(result.landed);
        }
    }
}

bool WriteQueue::Pending() const {
    std::lock_guard lock(mutex);
    return !batches.empty();
}

bool WriteQueue::HasResults() const {
    std::lock_guard lock(mutex);
    return !results.empty();
}

void WriteQueue::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wakeWriter.wait(lock, [this] { return stopping || (!batches.empty() && !Blocked()); });
        if (batches.empty() || Blocked()) {
            return; // stopping, and nothing more can be written
        }
        WriteHead(lock);
        if (batches.empty() || failed) {
            settled.notify_all();
        }
    }
}

bool WriteQueue::WriteHead(std::unique_lock<std::mutex>& lock) {
    Batch& head = batches.front(); // a deque keeps its elements in place while batches are added
    // Taken out while it is written: a batch queued meanwhile may grow this one's list.
    Write current = std::move(head.writes[head.next]);
    writing = true;
    const uint64_t ask = asked;
    lock.unlock();
    bool ok = Files::WriteTextAtomic(current.file, current.text);
    lock.lock();
    writing = false;
    failed = !ok;
    failedAsk = ask;
    if (!ok) {
        head.writes[head.next] = std::move(current);
        if (!head.reported) {
            head.reported = true;
            results.push_back({head.done, false});
            if (wake) {
                wake();
            }
        }
        return false;
    }
    if (++head.next == head.writes.size()) {
        results.push_back({std::move(head.done), true});
        batches.pop_front();
        if (wake) {
            wake();
        }
    }
    return true;
}

} // namespace engine
