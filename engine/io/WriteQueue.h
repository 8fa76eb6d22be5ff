// Atomic whole-file writes (Files::WriteTextAtomic) done on one background thread, so that the flushes to the
// disk a save needs never hold up a frame. The settings store owns one; the save record goes through the same
// queue, as its file and its digest in the settings must reach the disk in the order they were written.
//
// Order is everything here. Writes land one after another, in the order they were queued, and a write that
// fails holds back every write after it: the queue retries it (and carries on from there) when something new
// is queued or on Flush(), never skipping it. So the disk only ever passes through the states the writes
// would pass through one by one, whatever fails or wherever the process is killed. Two writes of the same
// file next to each other that have not started yet fold into the later one (one state fewer on the way, none
// new).
//
// Where no thread can start (the web build) every write is done at once, inside Queue(). Flush() waits for
// everything queued; the destructor flushes too, so nothing queued is dropped on the way out (only a write
// the disk still refuses at that point is given up, with its log line). Each batch's callback runs on the
// main thread, from Deliver() alone (never from Flush or the destructor, which may run while the owners of
// the callbacks are being torn down). Queue, Flush and Deliver: main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class WriteQueue {
public:
    struct Write {
        std::filesystem::path file;
        std::string text;
    };
    // Called with false at a batch's first failure (it stays queued and is retried) and with true once it
    // has landed, on the main thread.
    using Done = std::function<void(bool landed)>;

    // `wake` is called from the writing thread when a batch is finished, so a sleeping frame loop comes round
    // to Deliver() (World::MainThread().Post does that).
    explicit WriteQueue(std::function<void()> wake = {});
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Queues the writes, to land in this order after everything queued before. A failed write waiting at the
    // head is tried again.
    void Queue(std::vector<Write> writes, Done done = {});
    // Waits until everything queued has landed; a failed write is tried once more first. False when one
    // still failed (it stays queued).
    bool Flush();
    // Runs the callbacks of the batches finished (or failed) since the last call.
    void Deliver();
    // Writes queued and not landed yet (a failed one included).
    bool Pending() const;
    // A finished batch waits for Deliver().
    bool HasResults() const;

private:
    struct Batch {
        std::vector<Write> writes;
        std::vector<Done> done;
        size_t next = 0;       // the first write not landed yet
        bool reported = false; // its failure was told
    };
    struct Result {
        std::vector<Done> done;
        bool landed;
    };

    void Run();
    // Lands what it can of the head batch; false when a write failed. Called with the lock held.
    bool WriteHead(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex;
    std::condition_variable wakeWriter;
    std::condition_variable settled; // the writer went idle, or stopped at a failure
    std::deque<Batch> batches;
    std::vector<Result> results;
    std::function<void()> wake;
    // The head's last try failed; it is tried again once asked to after that try began (Queue, Flush).
    bool Blocked() const { return failed && failedAsk == asked; }
    bool failed = false;
    uint64_t asked = 0;     // tries asked for so far
    uint64_t failedAsk = 0; // `asked` when the failed try began
    bool writing = false;   // the writer is inside a write of the head batch
    bool stopping = false;
    std::thread writer; // not joinable where threads are not available
};

} // namespace engine
