// Builds small zip archives in memory for tests: stored (uncompressed) entries with correct CRCs, folder
// entries, deflated runs of zeros (a "zip bomb": tiny in the archive, huge unpacked), and a way to spoil one
// entry's data so its CRC no longer matches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class ZipWriter {
public:
    ZipWriter& File(std::string name, std::string data);
    ZipWriter& Folder(std::string name);
    // `size` zero bytes, deflated (about a thousandth of that in the archive).
    ZipWriter& Zeros(std::string name, size_t size);
    // Flips a byte of this entry's data after its CRC was taken.
    ZipWriter& Corrupt(const std::string& name);
    std::vector<uint8_t> Bytes() const;
    std::string Text() const;

    static uint32_t Crc32(const std::string& data);

private:
    struct Entry {
        std::string name;
        std::string data; // as stored in the archive
        bool corrupt = false;
        bool deflated = false;
        uint32_t crc = 0;
        size_t size = 0; // unpacked
    };
    std::vector<Entry> entries;
};

} // namespace testing_support
