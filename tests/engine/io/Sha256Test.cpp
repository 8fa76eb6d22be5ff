#include "engine/io/Sha256.h"

#include <gtest/gtest.h>

using engine::Sha256;

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"Zo\xC3\xAB", "c6a12698582fc1104ea24107a2d7268145ff06ef859707729d01fd060897f067"}, // UTF-8 bytes
        {std::string("\x00\x01\x02\xff", 4), "3d1f57c984978ef98a18378c8166c1cb8ede02c03eeb6aee7e2f121dfeee3e56"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(Sha256::HexDigest(c.text), c.hex);
        std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(Sha256::HexDigest(bytes), c.hex);
    }
    EXPECT_EQ(Sha256::ToHex(std::vector<uint8_t>{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
}
