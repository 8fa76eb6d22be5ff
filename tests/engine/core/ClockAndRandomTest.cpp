// The clock's frame times and stall cap, and the random source's ranges and seeding.
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <map>

using engine::Clock;
using engine::Random;

// Feeds a Clock hand-picked frame lengths and draws many numbers from the seeded Random, so the
// results are the same on each run. The steps on the clock add up: each expectation counts on the
// frames advanced before it.
TEST(ClockTest, ScalesGameTimeAndCapsAStall) {
    Clock clock;
    clock.Advance(0.1);
    EXPECT_NEAR(clock.GameTime(), 0.1, 1e-9);
    clock.SetTimeScale(0.5f);
    clock.Advance(0.1);
    // The first frame counts fully and the second at half speed: 0.1 + 0.1 * 0.5 = 0.15.
    EXPECT_NEAR(clock.GameTime(), 0.15, 1e-9);
    EXPECT_NEAR(clock.DeltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(clock.UnscaledDeltaTime(), 0.1f, 1e-6f);
    clock.SetTimeScale(1.0f);
    clock.Advance(5.0); // a stall
    EXPECT_NEAR(clock.DeltaTime(), Clock::MAX_DELTA_TIME, 1e-6);
    EXPECT_NEAR(clock.RealTime(), 5.2, 1e-9); // real time is not capped
    EXPECT_EQ(clock.FrameCount(), 3u);
    clock.SetTimeScale(-1.0f);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
}

TEST(RandomTest, RangesKeepTheirEndsAndTheSeedRepeats) {
    Random::Seed(42);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        // The int range leaves out its upper end, so 3 to 7 gives four values; the float range may
        // return its upper end.
        int r = Random::Range(3, 7);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 7);
        ++seen[r];
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    for (auto& [value, count] : seen) {
        EXPECT_NEAR(count, 5000, 400) << value; // even odds
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);

    Random::Seed(7);
    int a = Random::Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}
