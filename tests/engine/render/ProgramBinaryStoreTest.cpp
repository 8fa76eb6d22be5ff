// The program binary cache's key and validation: an entry is taken only when it is whole and was made by this
// driver from these sources. (tests/render/ProgramBinaryRenderTest.cpp loads and refuses real binaries.)
#include "engine/render/ProgramBinaryStore.h"

#include "engine/io/Sha256.h"

#include <gtest/gtest.h>

namespace {

using engine::ProgramBinaryStore;

constexpr const char* DRIVER =
    "Mesa|llvmpipe (LLVM 15.0.6, 256 bits)|OpenGL ES 3.2 Mesa 22.3.6|OpenGL ES GLSL ES 3.20";

// A complete entry with fixed contents, from which the cases below each change one thing.
ProgramBinaryStore::Entry Sample() {
    ProgramBinaryStore::Entry entry;
    entry.driver = DRIVER;
    entry.sourceHash =
        ProgramBinaryStore::SourceHash("void main() {}", "out vec4 c; void main() { c = vec4(1); }");
    entry.format = 0x8740;
    entry.binary = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return entry;
}

// Re-seals `bytes` after an edit, as a writer of another format or version would have.
std::vector<uint8_t> Reseal(std::vector<uint8_t> bytes) {
    // The last 32 bytes are the SHA-256 digest of everything before them. Replacing it lets an
    // edited entry pass the checksum and reach the check the case is about.
    bytes.resize(bytes.size() - 32);
    engine::Sha256::Digest digest = engine::Sha256::Of(bytes);
    bytes.insert(bytes.end(), digest.begin(), digest.end());
    return bytes;
}

TEST(ProgramBinaryStore, TakesOnlyWholeEntriesOfThisDriverAndTheseSources) {
    const ProgramBinaryStore::Entry entry = Sample();
    const std::vector<uint8_t> good = ProgramBinaryStore::Encode(entry);
    std::vector<uint8_t> flipped = good;
    // Flips one bit in the middle and leaves the old digest in place, so the checksum must catch
    // it.
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<uint8_t> versioned = good;
    // Byte 4 belongs to the format version, which is why the refusal is expected to mention format
    // 7.
    versioned[4] = 7;
    std::vector<uint8_t> magic = good;
    // Not resealed, yet the expected reason is the file type: the opening bytes are judged before
    // the checksum.
    magic[0] = 'X';
    ProgramBinaryStore::Entry empty = entry;
    // Encode still writes and seals an entry without a program, so the refusal has to come from
    // Decode.
    empty.binary.clear();
    std::vector<uint8_t> longer = good;
    // Inserted ahead of the digest, because Reseal cuts off the last 32 bytes. Appended at the
    // end, the extra byte would shift that cut into the old digest.
    longer.insert(longer.end() - 32, uint8_t{0});

    // Each case pairs the stored bytes with the driver and source hash of the caller. A refusal
    // must give the right reason, so a case cannot pass because some other check failed first.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string driver;
        std::string source;
        bool taken;
        const char* why; // part of the reason when refused
    } cases[] = {
        {"the entry as written", good, DRIVER, entry.sourceHash, true, ""},
        {"a driver update", good, "Mesa|llvmpipe|OpenGL ES 3.2 Mesa 23.0|GLSL ES 3.20", entry.sourceHash,
         false, "another driver"},
        {"changed shader sources", good, DRIVER, ProgramBinaryStore::SourceHash("a", "b"), false,
         "other sources"},
        {"a flipped bit", flipped, DRIVER, entry.sourceHash, false, "checksum"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40), DRIVER, entry.sourceHash, false,
         "checksum"},
        {"an empty file", {}, DRIVER, entry.sourceHash, false, "not a shader cache entry"},
        {"another file", magic, DRIVER, entry.sourceHash, false, "not a shader cache entry"},
        {"another format version", Reseal(versioned), DRIVER, entry.sourceHash, false, "format 7"},
        {"a stray byte", Reseal(longer), DRIVER, entry.sourceHash, false, "extra bytes"},
        {"no program inside", ProgramBinaryStore::Encode(empty), DRIVER, entry.sourceHash, false,
         "no program"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto decoded = ProgramBinaryStore::Decode(c.bytes, c.driver, c.source, why);
        EXPECT_EQ(decoded.has_value(), c.taken) << c.what << ": " << why;
        if (decoded) {
            EXPECT_EQ(decoded->binary, entry.binary) << c.what;
            EXPECT_EQ(decoded->format, entry.format) << c.what;
        } else {
            // Only part of the reason is compared, so its wording may change around the key
            // phrase.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        }
    }
}

TEST(ProgramBinaryStore, TheKeyFollowsEverySourceCharacter) {
    // The same two texts must give the same key on every call, and a change in either the first or
    // the second must give a new one.
    const std::string a = ProgramBinaryStore::SourceHash("#version 300 es\nvoid main() {}", "x");
    EXPECT_EQ(a, ProgramBinaryStore::SourceHash("#version 300 es\nvoid main() {}", "x"));
    EXPECT_NE(a, ProgramBinaryStore::SourceHash("#version 330 core\nvoid main() {}", "x"));
    EXPECT_NE(a, ProgramBinaryStore::SourceHash("#version 300 es\nvoid main() {}", "y"));
    // Moving text from one stage to the other is another program.
    EXPECT_NE(ProgramBinaryStore::SourceHash("ab", "c"), ProgramBinaryStore::SourceHash("a", "bc"));
    ProgramBinaryStore store("/tmp/cache");
    // Entries lie directly in the cache directory, with no folders in between.
    EXPECT_EQ(store.FileFor(a).parent_path(), std::filesystem::path("/tmp/cache"));
    // Different keys lead to different files, so storing one program does not overwrite another.
    EXPECT_NE(store.FileFor(a), store.FileFor(ProgramBinaryStore::SourceHash("a", "bc")));
}

} // namespace
