// The process figures the frame recorder and the soak runs report: known on Linux (the web build, whose unit
// tests do not include this folder, reports them all as unknown).
#include "engine/diagnostics/ProcessStats.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>

TEST(ProcessStatsTest, FiguresAreKnownOnLinux) {
    EXPECT_GT(engine::ProcessStats::SinceStartMs(), 0.0);
    EXPECT_GE(engine::ProcessStats::SinceStartMs(), engine::ProcessStats::SinceInitMs() - 20.0);
    EXPECT_GT(engine::ProcessStats::RssKib(), 0);
    const long long rss = engine::ProcessStats::RssKib();
    EXPECT_GE(engine::ProcessStats::PeakRssKib(), rss);
    EXPECT_GE(engine::ProcessStats::CpuSeconds(), 0.0);
}

// The soak's memory curve rests on this figure: it must rise by what the program holds and fall when that is
// let go (the sanitizer build keeps freed blocks in quarantine, so its resident set would not).
TEST(ProcessStatsTest, TheLiveHeapRisesByWhatIsHeldAndFallsWhenItIsFreed) {
    constexpr long long SIZE = 48ll << 20;
    constexpr long long SLACK = 1ll << 20; // what the test framework itself may allocate or free meanwhile
    const long long before = engine::ProcessStats::LiveHeapBytes();
    ASSERT_GT(before, 0);
    auto block = std::make_unique<char[]>(static_cast<size_t>(SIZE)); // zeroed: the block is really used
    // Keeps the optimiser from leaving out an allocation nothing reads.
    asm volatile("" : : "r"(block.get()) : "memory");
    const long long held = engine::ProcessStats::LiveHeapBytes();
    EXPECT_GE(held - before, SIZE - SLACK);
    EXPECT_LE(held - before, SIZE + SLACK);
    block.reset();
    EXPECT_LE(engine::ProcessStats::LiveHeapBytes(), held - SIZE + SLACK);
}
