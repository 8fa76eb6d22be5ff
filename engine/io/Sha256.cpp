/*
 * Turns bytes and their digests into lower-case hex text.
 */
#include "engine/io/Sha256.h"

// Sha256::Of is in engine/io/Sha256Portable.cpp; the hex forms are here.

namespace engine {

std::string Sha256::HexDigest(std::span<const uint8_t> bytes) {
    return ToHex(Of(bytes));
}

std::string Sha256::HexDigest(std::string_view text) {
    return HexDigest(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The high half of each byte goes first: 0x3f gives '3' from 0x3f >> 4, then 'f' from 0x3f & 0x0f.
// Empty input gives an empty string.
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
