// SHA-256 digests (FIPS 180-4), the engine's own code on every platform (engine/io/Sha256Portable.cpp). The
// save file is guarded by the hex form: 64 lower-case hexadecimal digits, two per byte in byte order.
// Thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Of(std::span<const uint8_t> bytes);
    static std::string HexDigest(std::span<const uint8_t> bytes);
    // The digest of the text's bytes as they are (UTF-8 text gives the UTF-8 digest).
    static std::string HexDigest(std::string_view text);
    static std::string ToHex(std::span<const uint8_t> bytes);
};

} // namespace engine
