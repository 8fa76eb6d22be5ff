// The desktop's Sha256::Of: OpenSSL's one-shot digest. The web build has no OpenSSL and compiles
// engine/platform/web/Sha256Portable.cpp instead.
#include "engine/core/Log.h"
#include "engine/io/Sha256.h"

#include <openssl/evp.h>

namespace engine {

Sha256::Digest Sha256::Of(std::span<const uint8_t> bytes) {
    Digest digest{};
    unsigned int size = 0;
    // EVP_Digest only fails when the library cannot allocate its context; the zero digest then matches no
    // stored one, so a guarded file is refused rather than trusted.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        Log::Error("Failed to compute a SHA-256 digest: OpenSSL refused.");
        digest.fill(0);
    }
    return digest;
}

} // namespace engine
