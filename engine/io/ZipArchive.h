// Reading zip archives (libzip underneath, so the game never includes it): open one from a file or from bytes
// in memory, list its entries, read an entry whole, and test the whole archive, which reads every entry's
// data to its end so each is checked against its CRC. Entry names are given as stored ("folder/name.json"); a
// caller that writes entries to disk decides what part of the name it trusts.
//
// Reads stop at a size limit per entry (DEFAULT_MAX_ENTRY_BYTES unless told), so a small archive that would
// expand to gigabytes fails instead of filling memory. Failures return false/empty, leave the reason in
// Error() and are logged as "Failed to <operation> '<archive>': <reason>.". Nothing throws. One archive per
// thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip; // libzip's archive handle

namespace engine {

class SharedLibrary;

class ZipArchive {
public:
    static constexpr uint64_t DEFAULT_MAX_ENTRY_BYTES = 64ull * 1024 * 1024;

    // libzip, opened at the first archive on the desktop (engine/core/SharedLibrary.h). Without it every
    // open fails with "libzip is not available: <reason>".
    static SharedLibrary& Library();

    struct Entry {
        std::string name;
        bool isDirectory = false;
        uint64_t size = 0; // uncompressed, as the archive states it
    };

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&& other) noexcept;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opening checks that the central directory and the entries' local headers agree. Closes any open
    // archive.
    bool OpenFile(const std::filesystem::path& file);
    bool OpenBytes(std::span<const uint8_t> bytes, std::string label = "archive in memory");
    void Close();
    bool IsOpen() const { return archive != nullptr; }

    const std::vector<Entry>& Entries() const { return entries; }
    std::optional<size_t> Find(std::string_view name) const;
    // The entry's data, checked against its CRC; empty on any failure or past `maxBytes`.
    std::optional<std::vector<uint8_t>> Read(size_t index, uint64_t maxBytes = DEFAULT_MAX_ENTRY_BYTES);
    // Reads every entry fully (through a small buffer) and checks it; false at the first bad entry.
    bool TestIntegrity(uint64_t maxEntryBytes = DEFAULT_MAX_ENTRY_BYTES);

    // Why the last operation failed; empty after a success.
    const std::string& Error() const { return error; }

private:
    bool Adopt(zip* opened);
    bool Fail(std::string_view operation, std::string reason);
    // Streams the entry through `sink` (null: just check); false with `error` set on failure.
    template <class Sink> bool Stream(size_t index, uint64_t maxBytes, Sink&& sink);

    zip* archive = nullptr;
    std::vector<uint8_t> memory; // the bytes an in-memory archive reads from
    std::string label;
    std::vector<Entry> entries;
    std::string error;
};

} // namespace engine
