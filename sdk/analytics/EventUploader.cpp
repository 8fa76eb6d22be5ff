/*
 * Tags each offered line with a uid, queues it in PendingEvents and posts the front of the queue
 * to the collector in batches. Tick and OnPause both lead to SendNow, which reads a batch without
 * removing it; the answer reaches Finish, which removes the lines on success or leaves them for
 * the next try. The inFlight flag keeps a second batch from starting before Finish has run.
 */
#include "sdk/analytics/EventUploader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "sdk/analytics/PendingEvents.h"
#include "sdk/config/SdkConfig.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace sdk {
namespace {

std::string Collector() {
    return SdkConfig::Instance().GetString("analytics.collector");
}

// Raises a setting to its lowest usable value: a batchLines of 0 becomes 1, an uploadSeconds of 0
// becomes 0.1.
double Setting(const char* key, double fallback, double low) {
    return std::max(low, SdkConfig::Instance().GetNumber(key, fallback));
}

} // namespace

EventUploader::EventUploader()
    : nextAt(engine::Time::RealTime() + Setting("analytics.uploadSeconds", 30, 0.1)) {
    std::random_device device;
    char text[17];
    // Two 8-digit hex numbers make 16 characters, plus the terminating zero: 17.
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    runId = text;
}

// The flag is cleared before the cancel, so a callback that still arrives does not enter Finish.
EventUploader::~EventUploader() {
    *alive = false;
    request.Cancel();
}

bool EventUploader::Enabled() {
    return !Collector().empty();
}

void EventUploader::Offer(const std::string& line) {
    if (!Enabled()) {
        return;
    }
    EventUploader& uploader = engine::World::Current().Service<EventUploader>();
    std::string tagged = line;
    // Splices the uid in before the closing brace: {"t":1} becomes {"t":1,"uid":"<runId>-0"}, and
    // {} gets no comma. The uid is queued with the line, so a resend carries the same one.
    if (!tagged.empty() && tagged.back() == '}') {
        tagged.pop_back();
        tagged += std::string(tagged.size() > 1 ? "," : "") + "\"uid\":\"" + uploader.runId + "-" +
                  std::to_string(uploader.nextUid++) + "\"}";
    }
    uploader.pending.Append(tagged, static_cast<size_t>(Setting("analytics.pendingMaxBytes", 4 << 20, 4096)));
}

void EventUploader::Tick(engine::FramePhase phase) {
    if (phase != engine::FramePhase::AfterRoutines || inFlight || engine::Time::RealTime() < nextAt) {
        return;
    }
    // Moved on before sending, so an empty queue or a failed upload waits a full interval.
    nextAt = engine::Time::RealTime() + Setting("analytics.uploadSeconds", 30, 0.1);
    SendNow();
}

void EventUploader::OnPause(bool paused) {
    if (paused) {
        SendNow(); // the app may not come back: hand over what we have
    }
}

void EventUploader::SendNow() {
    std::string collector = Collector();
    if (inFlight || collector.empty()) {
        return;
    }
    auto lines = pending.Front(static_cast<size_t>(Setting("analytics.batchLines", 500, 1)));
    if (lines.empty()) {
        return;
    }
    std::string body;
    for (const auto& line : lines) {
        // A line cut short by a crash would make the collector refuse the whole batch for ever: leave it out
        // (it still leaves the queue with the batch).
        if (engine::Json::Parse(line)) {
            body += line;
            body += '\n';
        }
    }
    inFlight = true;
    size_t count = lines.size();
    size_t droppedBefore = pending.Dropped();
    std::weak_ptr<bool> token = alive;
    request = engine::WebRequest::Post(
        collector, std::move(body), "application/x-ndjson",
        engine::WebRequestOptions().Timeout(Setting("analytics.timeoutSeconds", 15, 0.1)),
        [this, token, count, droppedBefore](const engine::WebResponse& response) {
            if (auto live = token.lock(); live && *live) {
                Finish(response, count, droppedBefore);
            }
        });
}

void EventUploader::Finish(const engine::WebResponse& response, size_t lines, size_t droppedBefore) {
    inFlight = false;
    if (!response.Succeeded()) {
        if (!failing) {
            failing = true;
            engine::Log::Warning("Failed to upload analytics events to '" + Collector() +
                                 "': " + response.errorText + ". They are kept for the next try.");
        }
        return; // the timer tries again
    }
    if (failing) {
        failing = false;
        engine::Log::Info("Analytics upload works again.");
    }
    // Lines dropped for the cap while the batch was away came from its front.
    size_t droppedMeanwhile = pending.Dropped() - droppedBefore;
    // Removes only what is left of the batch: with 500 lines sent and 20 dropped meanwhile, 480
    // go. If the cap dropped 500 or more, 0 go, since the front now holds unsent lines.
    pending.RemoveFront(lines > droppedMeanwhile ? lines - droppedMeanwhile : 0);
    if (pending.Count() > 0) {
        nextAt = engine::Time::RealTime(); // drain what piled up while the collector was away
    }
}

} // namespace sdk
