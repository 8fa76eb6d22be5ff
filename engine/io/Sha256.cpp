#include "engine/io/Sha256.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace engine {

Sha256::Digest Sha256::Of(std::span<const uint8_t> bytes) {
    Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        Log::Error("Failed to compute SHA-256 of " + std::to_string(bytes.size()) + " bytes: OpenSSL refused.");
        return Digest{};
    }
    return digest;
}

std::string Sha256::HexDigest(std::span<const uint8_t> bytes) { return ToHex(Of(bytes)); }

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
