#include "engine/io/Sha256.h"

// Sha256::Of is the platform's: OpenSSL on the desktop (engine/io/Sha256OpenSsl.cpp), the engine's own code
// on the web (engine/platform/web/Sha256Portable.cpp). The hex forms are the same everywhere.

namespace engine {

std::string Sha256::HexDigest(std::span<const uint8_t> bytes) {
    return ToHex(Of(bytes));
}

std::string Sha256::HexDigest(std::string_view text) {
    return HexDigest(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string Sha256::ToHex(std::span<const uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 0x0f];
    }
    return hex;
}

} // namespace engine
