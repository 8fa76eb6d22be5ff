/*
 * Appends each record to a file as one line of JSON, then offers the same text to the
 * EventUploader. ReadAll reads that file back from disk, so it also returns lines of earlier runs.
 */
#include "sdk/analytics/EventRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "sdk/analytics/EventUploader.h"

#include <chrono>
#include <fstream>

namespace sdk {

EventRecorder& EventRecorder::Instance() {
    return engine::World::Current().Service<EventRecorder>();
}

std::string EventRecorder::FilePath() const {
    return (engine::Paths::DataDir() / "events.jsonl").string();
}

void EventRecorder::Record(const std::string& service, const std::string& kind,
                           nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    line["t"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    line["service"] = service;
    line["kind"] = kind;
    // Fields go in after the three fixed keys, so a field named "t", "service" or "kind" would
    // replace the fixed value.
    for (auto& [key, value] : fields.items()) {
        line[key] = value;
    }
    // Indent -1 keeps the object on one line, and replace swaps invalid UTF-8 for a replacement
    // character where dump would otherwise throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::ofstream out(FilePath(), std::ios::app);
    out << text << '\n';
    if (!out && !warned) {
        warned = true;
        engine::Log::Warning("Failed to write '" + FilePath() + "': analytics events are lost.");
    }
    EventUploader::Offer(text);
}

std::vector<nlohmann::ordered_json> EventRecorder::ReadAll() const {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(FilePath());
    std::string text;
    while (std::getline(in, text)) {
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        // Lines that do not parse are skipped; a missing file gives an empty list.
        if (!parsed.is_discarded()) {
            lines.push_back(std::move(parsed));
        }
    }
    return lines;
}

} // namespace sdk
