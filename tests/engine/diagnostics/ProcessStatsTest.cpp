// The process figures the frame recorder and the soak runs report: known on Linux (the web build, whose unit
// tests do not include this folder, reports them all as unknown).
#include "engine/diagnostics/ProcessStats.h"

#include <gtest/gtest.h>

TEST(ProcessStatsTest, FiguresAreKnownOnLinux) {
    EXPECT_GT(engine::ProcessStats::SinceStartMs(), 0.0);
    EXPECT_GE(engine::ProcessStats::SinceStartMs(), engine::ProcessStats::SinceInitMs() - 20.0);
    EXPECT_GT(engine::ProcessStats::RssKib(), 0);
    const long long rss = engine::ProcessStats::RssKib();
    EXPECT_GE(engine::ProcessStats::PeakRssKib(), rss);
    EXPECT_GE(engine::ProcessStats::CpuSeconds(), 0.0);
}
