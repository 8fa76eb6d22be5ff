// ProcessStats::KeepLargeBlocksApart: big blocks go back to the system when freed, however the heap around
// them is held. Built without the sanitizers (their allocator replaces glibc's, whose settings this tests),
// from the one source file it needs.
#include "engine/diagnostics/ProcessStats.h"
#include "tests/allocator/Blocks.h"

#include <gtest/gtest.h>
#include <vector>

#if defined(__GLIBC__)
using allocator_test::Release;
using allocator_test::Resident;

// The pattern of a scene's build: a big picture decoded and freed first (after which glibc on its own would
// serve big blocks from its heap), then big blocks held for a while among small ones that stay.
TEST(LargeBlocksTest, GoBackToTheSystemWhenFreed) {
    engine::ProcessStats::KeepLargeBlocksApart();
    Release(Resident(16u << 20)); // the first picture: glibc's thresholds would rise to its size here
    struct Case {
        const char* what;
        size_t bytes;
        int count;
    };
    for (const Case& c :
         {Case{"one 8 MiB block", 8u << 20, 1}, Case{"48 blocks of 160 KiB", 160u << 10, 48}}) {
        SCOPED_TRACE(c.what);
        std::vector<void*> blocks;
        std::vector<void*> pins; // a small block made after each big one and kept: the heap's top stays held
        for (int i = 0; i < c.count; ++i) {
            blocks.push_back(Resident(c.bytes));
            pins.push_back(Resident(64));
        }
        const long long held = engine::ProcessStats::RssKib();
        for (void* block : blocks) {
            Release(block);
        }
        const long long after = engine::ProcessStats::RssKib();
        const long long total = static_cast<long long>(c.bytes) * c.count / 1024;
        EXPECT_LE(after, held - total * 9 / 10)
            << "held " << held << " KiB, after the frees " << after << " KiB";
        for (void* pin : pins) {
            Release(pin);
        }
    }
}
#endif
