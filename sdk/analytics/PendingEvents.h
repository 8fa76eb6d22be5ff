// The recorded lines still to be uploaded to the collector: <data>/events-pending.jsonl, one JSON line each,
// the oldest first. Lines stay in the file until the collector took them (RemoveFront after a 2xx answer), so
// a collector that is down or slow loses nothing, also across runs. The file is capped: a line that would
// take it past the cap first drops the oldest lines, down to three quarters of the cap, with a log line
// saying how many. Owned by the world's EventUploader; the file is the state, so a later run picks up where
// this one stopped. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace sdk {

class PendingEvents {
public:
    std::filesystem::path FilePath() const;
    void Append(const std::string& line, size_t maxBytes);
    // Up to `maxLines` of the oldest lines.
    std::vector<std::string> Front(size_t maxLines) const;
    void RemoveFront(size_t count);
    size_t Count() const;
    // Lines dropped for the cap since the app started: the uploader compares it around a batch in flight.
    size_t Dropped() const { return dropped; }

private:
    std::vector<std::string> ReadAll() const;
    bool WriteAll(const std::vector<std::string>& lines, size_t from);

    size_t dropped = 0;
};

} // namespace sdk
