// Sends the recorded analytics lines to a collector when the setting "analytics.collector" holds an http(s)
// address (empty, the default: nothing is sent and nothing is kept for it). Every recorded line is also
// queued in PendingEvents; batches of up to "analytics.batchLines" lines go out as one HTTP POST of JSON
// lines
// ("application/x-ndjson") every "analytics.uploadSeconds" of real time and when the app goes to the
// background. A batch leaves the queue only when the collector answered 2xx, so a collector that fails, hangs
// (the request times out after "analytics.timeoutSeconds") or is away keeps the lines for the next try, and a
// line that was taken is never sent again. One batch is in flight at a time; after a success the next one
// follows at once. The queue is capped at "analytics.pendingMaxBytes" (oldest dropped, logged). Each queued
// line carries a "uid" (this run's id and a counter): when an answer is lost on the way (a timeout after the
// collector took the batch), the batch is sent again and the collector can tell the copy by it.
//
// One per world (World::Service), made by Offer when the first line is queued; the EventRecorder offers every
// line it writes. Main thread only.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/net/WebRequest.h"
#include "sdk/analytics/PendingEvents.h"

#include <cstddef>
#include <memory>
#include <string>

namespace sdk {

class EventUploader final : public engine::WorldService {
public:
    EventUploader();
    ~EventUploader() override;

    // Queues one recorded line for the collector, when one is set.
    static void Offer(const std::string& line);
    static bool Enabled();

    void Tick(engine::FramePhase phase) override;
    // A frame when the next timed batch is due (the upload's end is posted to the main thread and wakes it).
    void DemandFrames(engine::FrameDemand& demand) const override {
        if (!inFlight) {
            demand.AtRealTime(nextAt, "the analytics batch");
        }
    }
    void OnPause(bool paused) override;

    bool InFlight() const { return inFlight; }
    PendingEvents& Pending() { return pending; }
    // Starts a batch now unless one is in flight or nothing waits.
    void SendNow();

private:
    void Finish(const engine::WebResponse& response, size_t lines, size_t droppedBefore);

    PendingEvents pending;
    std::string runId;
    unsigned long long nextUid = 0;
    bool inFlight = false;
    bool failing = false; // a failure was logged; the next success ends the streak
    double nextAt = 0.0;  // real time of the next timed batch
    engine::WebRequest request;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace sdk
