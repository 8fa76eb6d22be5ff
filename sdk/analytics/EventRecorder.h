// The desktop stand-in for every analytics, attribution and social service: each event, property and report
// becomes one JSON line in <data>/events.jsonl ({"t":<unix ms>,"service":...,"kind":...,...}). Sending is
// fire-and-forget: a failed write loses the line and is logged once, nothing waits for it. When a collector
// is set ("analytics.collector"), every line is also handed to the EventUploader. Main thread only. One per
// world (a world service); Instance() is the current world's.
#pragma once

#include "engine/core/WorldService.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

class EventRecorder : public engine::WorldService {
public:
    static EventRecorder& Instance();

    // Appends {"service": service, "kind": kind, ...fields} with a timestamp.
    void Record(const std::string& service, const std::string& kind, nlohmann::ordered_json fields);
    std::string FilePath() const;
    // Every line recorded so far in this data folder, parsed (for tests and tools).
    std::vector<nlohmann::ordered_json> ReadAll() const;

private:
    bool warned = false;
};

} // namespace sdk
