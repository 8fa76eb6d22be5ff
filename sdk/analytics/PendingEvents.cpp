/*
 * Keeps a queue of text lines in one file, with new lines added at the end and old ones taken from
 * the front. Count, Front, RemoveFront and a trimming Append go through ReadAll, so they agree on
 * which lines exist; removal rewrites the remainder through WriteAll.
 */
#include "sdk/analytics/PendingEvents.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <fstream>
#include <system_error>

namespace sdk {

std::filesystem::path PendingEvents::FilePath() const {
    return engine::Paths::DataDir() / "events-pending.jsonl";
}

std::vector<std::string> PendingEvents::ReadAll() const {
    std::vector<std::string> lines;
    std::ifstream in(FilePath());
    std::string text;
    while (std::getline(in, text)) {
        // Blank lines are skipped here, so they never count towards a batch or its removal.
        if (!text.empty()) {
            lines.push_back(std::move(text));
        }
    }
    return lines;
}

// Replaces the whole file with the lines from index `from` on; `from` equal to the size leaves it
// empty.
bool PendingEvents::WriteAll(const std::vector<std::string>& lines, size_t from) {
    std::string text;
    for (size_t i = from; i < lines.size(); ++i) {
        text += lines[i];
        text += '\n';
    }
    return engine::Files::WriteTextAtomic(FilePath(), text);
}

void PendingEvents::Append(const std::string& line, size_t maxBytes) {
    std::error_code ec;
    // A missing file sets ec and counts as empty.
    size_t size = static_cast<size_t>(std::filesystem::file_size(FilePath(), ec));
    if (ec) {
        size = 0;
    }
    if (size + line.size() + 1 > maxBytes) {
        std::vector<std::string> lines = ReadAll();
        size_t keepBytes = maxBytes / 4 * 3;
        size_t total = line.size() + 1;
        for (const auto& kept : lines) {
            total += kept.size() + 1;
        }
        size_t from = 0;
        // With maxBytes 1000, ten stored lines of 99 characters and a new one of 99, total starts
        // at 1100 and keepBytes is 750; four lines go, leaving 700.
        while (from < lines.size() && total > keepBytes) {
            total -= lines[from].size() + 1;
            ++from;
        }
        // Checked before the rewrite, so an oversized line costs no stored ones.
        if (line.size() + 1 > maxBytes) {
            engine::Log::Warning("Dropped an analytics event of " + std::to_string(line.size()) +
                                 " bytes: it is larger than the pending upload limit of " +
                                 std::to_string(maxBytes) + " bytes.");
            return;
        }
        if (from > 0) {
            if (!WriteAll(lines, from)) {
                return; // logged by Files; the next line tries again
            }
            // Counted after the rewrite succeeded, so the counter matches what left the file.
            dropped += from;
            engine::Log::Warning(
                "Dropped the " + std::to_string(from) +
                " oldest analytics events waiting for upload: the pending file reached its limit "
                "of " +
                std::to_string(maxBytes) + " bytes.");
        }
    }
    std::ofstream out(FilePath(), std::ios::app);
    out << line << '\n';
}

std::vector<std::string> PendingEvents::Front(size_t maxLines) const {
    std::vector<std::string> lines = ReadAll();
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
    }
    return lines;
}

void PendingEvents::RemoveFront(size_t count) {
    if (count == 0) {
        return;
    }
    std::vector<std::string> lines = ReadAll();
    // A count beyond the stored lines empties the file.
    WriteAll(lines, std::min(count, lines.size()));
}

size_t PendingEvents::Count() const {
    return ReadAll().size();
}

} // namespace sdk
