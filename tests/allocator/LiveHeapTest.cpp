// ProcessStats::LiveHeapBytes on glibc's own allocator (the release build's; the sanitizer builds count with
// their allocator, tested in tests/engine/diagnostics): blocks served from the heap's arenas and blocks that
// get pages of their own both count while held, and stop counting when freed.
#include "engine/diagnostics/ProcessStats.h"
#include "tests/allocator/Blocks.h"

#include <gtest/gtest.h>
#include <vector>

#if defined(__GLIBC__)
using allocator_test::Release;
using allocator_test::Resident;

TEST(LiveHeapTest, SmallAndLargeBlocksCountWhileHeld) {
    constexpr long long SLACK = 256 * 1024; // chunk headers and the test framework's own blocks
    struct Case {
        const char* name;
        size_t size;
        int count;
    };
    // 4 MiB either way: small blocks from the arena, and large ones above the size that maps them apart.
    const Case cases[] = {{"small", 64, 65536}, {"large", 1u << 20, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long total = static_cast<long long>(c.size) * c.count;
        const long long before = engine::ProcessStats::LiveHeapBytes();
        ASSERT_GT(before, 0);
        std::vector<void*> blocks;
        blocks.reserve(static_cast<size_t>(c.count));
        const long long withList = engine::ProcessStats::LiveHeapBytes();
        for (int i = 0; i < c.count; ++i) {
            blocks.push_back(Resident(c.size));
        }
        const long long held = engine::ProcessStats::LiveHeapBytes();
        EXPECT_GE(held - withList, total);
        EXPECT_LE(held - withList, total * 2 + SLACK); // a 64-byte block takes an 80-byte chunk
        for (void* block : blocks) {
            Release(block);
        }
        EXPECT_LE(engine::ProcessStats::LiveHeapBytes(), withList + SLACK);
    }
}
#endif
