/*
 * Assembles a zip archive from a list of entries that chained calls build up. Each entry keeps its
 * data as it will be stored, plus the CRC and size of the unpacked content, both fixed when it is
 * added. Nothing is laid out until the bytes are asked for: local headers and data go out first,
 * then the central directory, then the end record. Building leaves the entries untouched, so more
 * can be added and the archive built again.
 */
#include "tests/support/ZipWriter.h"

#include <algorithm>
#include <zlib.h>

namespace testing_support {
namespace {

// Zip fields are little-endian whatever the host: 0x1234 goes out as 34 12. Higher bits of `v` are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutText(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace

uint32_t ZipWriter::Crc32(const std::string& data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) {
            // The mask is all ones when the low bit is set and zero otherwise, so the polynomial
            // is applied without a branch. Empty data ends with a CRC of 0.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

ZipWriter& ZipWriter::File(std::string name, std::string data) {
    Entry entry{std::move(name), std::move(data)};
    // Taken from the entry, because the parameter has already been moved from.
    entry.crc = Crc32(entry.data);
    entry.size = entry.data.size();
    entries.push_back(std::move(entry));
    return *this;
}

ZipWriter& ZipWriter::Folder(std::string name) {
    // No slash is added here: the name must already end in '/', which is what marks a folder, as
    // in "maps/".
    return File(std::move(name), std::string());
}

ZipWriter& ZipWriter::Zeros(std::string name, size_t size) {
    Entry entry{std::move(name), std::string()};
    entry.deflated = true;
    entry.size = size;
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY); // raw deflate, as zip wants
    std::vector<unsigned char> zeros(1 << 16, 0);
    std::vector<unsigned char> out(1 << 16);
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        size_t piece = std::min(left, zeros.size());
        crc = crc32(crc, zeros.data(), static_cast<uInt>(piece));
        left -= piece;
        // Z_FINISH goes with the last piece: 100000 bytes are fed as 65536 and then 34464 with the
        // finish. A size of 0 still makes one pass, which writes a valid empty stream.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(piece);
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            // Only the filled part of the buffer is kept. A completely full buffer means deflate
            // may hold more output, so the loop calls it again before new input is given.
            entry.data.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    entry.crc = static_cast<uint32_t>(crc);
    entries.push_back(std::move(entry));
    return *this;
}

ZipWriter& ZipWriter::Corrupt(const std::string& name) {
    for (auto& e : entries) {
        // Marks every entry of this name added so far; an unknown name changes nothing.
        if (e.name == name) {
            e.corrupt = true;
        }
    }
    return *this;
}

std::vector<uint8_t> ZipWriter::Bytes() const {
    std::vector<uint8_t> out;
    std::vector<uint8_t> central;
    for (const auto& e : entries) {
        uint32_t offset = static_cast<uint32_t>(out.size());
        uint32_t crc = e.crc;
        std::string data = e.data;
        if (e.corrupt && !data.empty()) {
            // Works on the copy and keeps the length, so the headers still fit and just the
            // content disagrees with the CRC. An entry without data stays as it is.
            data[data.size() / 2] = static_cast<char>(data[data.size() / 2] ^ 0x5a);
        }
        // Writes both forms of the header from the same values, so the local and central records
        // cannot drift apart. The central one adds its own fields, including the offset where the
        // local header began.
        auto header = [&](std::vector<uint8_t>& to, bool isCentral) {
            Put32(to, isCentral ? 0x02014b50u : 0x04034b50u);
            if (isCentral) {
                Put16(to, 20); // made by
            }
            Put16(to, 20);                 // needed to extract
            Put16(to, 0);                  // flags
            Put16(to, e.deflated ? 8 : 0); // deflated or stored
            Put16(to, 0);                  // time
            Put16(to, 0x21);               // date
            Put32(to, crc);
            Put32(to, static_cast<uint32_t>(data.size()));
            Put32(to, static_cast<uint32_t>(e.size));
            Put16(to, static_cast<uint32_t>(e.name.size()));
            Put16(to, 0); // extra
            if (isCentral) {
                Put16(to, 0); // comment
                Put16(to, 0); // disk
                Put16(to, 0); // internal attributes
                Put32(to, e.name.back() == '/' ? 0x10u : 0u);
                Put32(to, offset);
            }
            PutText(to, e.name);
        };
        header(out, false);
        PutText(out, data);
        header(central, true);
    }
    // Must be read before the directory is appended, since the end record gives the directory's
    // start.
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    Put32(out, 0x06054b50u);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

std::string ZipWriter::Text() const {
    auto bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace testing_support
