// The engine's own SHA-256 against OpenSSL's on every length from 0 to 300 bytes and a few large buffers of
// varied bytes: the two must agree byte for byte. Desktop only (the web build has no OpenSSL).
#include "engine/io/Sha256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

using engine::Sha256;

namespace {

Sha256::Digest OpenSslDigest(const std::vector<uint8_t>& bytes) {
    Sha256::Digest digest{};
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr), 1);
    EXPECT_EQ(size, digest.size());
    return digest;
}

} // namespace

TEST(Sha256, AgreesWithOpenSsl) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    };
    std::vector<size_t> sizes;
    for (size_t n = 0; n <= 300; ++n) {
        sizes.push_back(n);
    }
    for (size_t n : {4095u, 4096u, 65537u, 1000003u}) {
        sizes.push_back(n);
    }
    for (size_t n : sizes) {
        std::vector<uint8_t> bytes(n);
        for (auto& b : bytes) {
            b = next();
        }
        ASSERT_EQ(Sha256::Of(bytes), OpenSslDigest(bytes)) << n << " bytes";
    }
}
