/*
 * Checks the engine's SHA-256 against fixed digests written in as hex. Each input is hashed in one
 * call and its hex text compared, so a mismatch shows both values. One test covers varied texts
 * through both overloads of the hashing call, the other the message lengths at which padding
 * changes shape.
 */
#include "engine/io/Sha256.h"

#include <gtest/gtest.h>

using engine::Sha256;

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string text;
        const char* hex;
    };
    // The last case passes its length, 4, because a string built from the bare literal would end
    // at the leading zero byte and come out empty.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"Zo\xC3\xAB", "c6a12698582fc1104ea24107a2d7268145ff06ef859707729d01fd060897f067"}, // UTF-8 bytes
        {std::string("\x00\x01\x02\xff", 4),
         "3d1f57c984978ef98a18378c8166c1cb8ede02c03eeb6aee7e2f121dfeee3e56"},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters so that a failure in the million-letter case doesn't flood the log.
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(Sha256::HexDigest(c.text), c.hex);
        std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(Sha256::HexDigest(bytes), c.hex);
    }
    // Bytes below 0x10 must keep their leading zero: 0x0f gives "0f", not "f".
    EXPECT_EQ(Sha256::ToHex(std::vector<uint8_t>{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
}

// Lengths around the padding: the tail, its 0x80 marker and the 8-byte length fit one block below 56 bytes of
// tail and need a second block from 56 on. Bytes (7i + 3) mod 256, answers from an independent
// implementation.
TEST(Sha256, PaddingBoundaries) {
    struct Case {
        size_t size;
        const char* hex;
    };
    // 119 and 120 are 64 + 55 and 64 + 56, the same edge after one full block.
    const Case cases[] = {
        {55, "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
        {56, "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
        {63, "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
        {64, "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
        {65, "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
        {119, "9ce7368e4daf32341631b492e80359dc9f594b48453cd0dd5bf0b19279cc177e"},
        {120, "7836b787757e95e58b3ca5aec90b1b004e8deba1e50e9675af9cabf1a13a04b5"},
        {128, "d2742f1f4ac6bb7ca2b239ee18402ba8b3f9f8e652d2a72973c2b9ba11c08cf6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> bytes(c.size);
        for (size_t i = 0; i < c.size; ++i) {
            bytes[i] = static_cast<uint8_t>((i * 7 + 3) & 0xff);
        }
        EXPECT_EQ(Sha256::HexDigest(bytes), c.hex);
    }
}
