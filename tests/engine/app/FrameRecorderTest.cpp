/*
 * Checks the frame-time statistics on fixed lists, first single quantiles and then a whole
 * summary.
 */
#include "engine/app/FrameRecorder.h"

#include <gtest/gtest.h>

using engine::FrameRecorder;

TEST(FrameRecorderTest, QuantilesTakeTheNearestRank) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) { // unsorted on purpose
        hundred.push_back(i);
    }
    // The rank is p times the count, rounded up and at least 1: 0.5 of five values gives rank 3,
    // and p 0 gives the smallest value. An empty list yields 0.
    const Case cases[] = {
        {{}, 0.5, 0.0},
        {{7.0}, 0.5, 7.0},
        {{7.0}, 0.95, 7.0},
        {{3.0, 1.0}, 0.5, 1.0}, // rank ceil(1) = 1: the lower of two
        {{4.0, 1.0, 3.0, 2.0}, 0.5, 2.0},
        {{5.0, 1.0, 4.0, 2.0, 3.0}, 0.5, 3.0},
        {hundred, 0.5, 50.0},
        {hundred, 0.95, 95.0},
        {hundred, 1.0, 100.0},
        {hundred, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FrameRecorder::Quantile(c.values, c.p), c.expected)
            << c.values.size() << " values, p " << c.p;
    }
}

TEST(FrameRecorderTest, SummaryOfFramesWithOneStall) {
    std::vector<double> frames(600, 16.0);
    for (int i = 0; i < 40; ++i) {
        frames[static_cast<size_t>(i) * 15] = 30.0; // 40 slow frames of 600: beyond the 95th percentile
    }
    // Index 599 is no multiple of 15, so this adds a 41st slow frame. Sorted, ranks 1 to 559 are
    // 16, 560 to 599 are 30 and 600 is 250; the 95th percentile is rank 570.
    frames[599] = 250.0;
    engine::Summary summary = FrameRecorder::Summarize(frames);
    EXPECT_EQ(summary.count, 600u);
    EXPECT_DOUBLE_EQ(summary.median, 16.0);
    EXPECT_DOUBLE_EQ(summary.p95, 30.0);
    EXPECT_DOUBLE_EQ(summary.max, 250.0);
}
