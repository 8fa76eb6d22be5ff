// The font atlas's distance fields against shapes whose distances are known: a disc drawn with anti-aliased
// coverage (the field must give each pixel's distance to the circle within a fraction of a pixel, inside
// positive), the padding and clamping at the spread, and an edge pixel's sub-pixel offset.
#include "engine/ui/DistanceField.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::DistanceField;

constexpr int SPREAD = 8;
constexpr double LEVELS = 128.0 / SPREAD; // per pixel

// A disc of `radius` pixels centred in a `size` x `size` bitmap, coverage by 16 x 16 supersampling.
std::vector<uint8_t> Disc(int size, double radius) {
    std::vector<uint8_t> coverage(static_cast<size_t>(size) * size);
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 16; ++sy) {
                for (int sx = 0; sx < 16; ++sx) {
                    double px = x + (sx + 0.5) / 16.0 - centre;
                    double py = y + (sy + 0.5) / 16.0 - centre;
                    inside += px * px + py * py <= radius * radius ? 1 : 0;
                }
            }
            coverage[static_cast<size_t>(y) * size + x] =
                static_cast<uint8_t>(std::lround(inside * 255.0 / 256.0));
        }
    }
    return coverage;
}

TEST(DistanceField, GivesEachPixelItsDistanceToTheOutline) {
    constexpr int SIZE = 24;
    constexpr double RADIUS = 9.3;
    std::vector<uint8_t> coverage = Disc(SIZE, RADIUS);
    std::vector<uint8_t> field = DistanceField::FromCoverage(coverage.data(), SIZE, SIZE, SIZE, SPREAD);
    const int w = SIZE + 2 * SPREAD;
    ASSERT_EQ(field.size(), static_cast<size_t>(w * w)) << "padded by the spread on every side";
    const double centre = w / 2.0;
    double worstNear = 0.0; // within a pixel and a half of the outline: where a label's edge is drawn
    double worstFar = 0.0;  // further out: outlines and shadows
    double total = 0.0;
    int counted = 0;
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            double distance = RADIUS - std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            double got = (field[static_cast<size_t>(y) * w + x] - 128.0) / LEVELS;
            double error = std::abs(got - distance);
            if (std::abs(distance) < SPREAD - 1.0) {
                total += error;
                ++counted;
            }
            if (std::abs(distance) < 1.5) {
                worstNear = std::max(worstNear, error);
            } else if (std::abs(distance) < SPREAD - 1.0) {
                worstFar = std::max(worstFar, error);
            }
        }
    }
    EXPECT_LT(worstNear, 0.4) << "pixels";
    EXPECT_LT(total / counted, 0.2) << "pixels on average";
    EXPECT_LT(worstFar, 0.7) << "pixels";
    EXPECT_EQ(field[0], 0) << "a corner far outside is clamped";
}

TEST(DistanceField, TheCoverageOfAnEdgePixelSetsItsOffset) {
    // A band of rows: inside, half covered, outside. The half-covered pixel sits on the outline.
    const std::vector<uint8_t> line = {255, 255, 255, 128, 0, 0, 0};
    std::vector<uint8_t> band;
    for (int y = 0; y < 9; ++y) {
        band.insert(band.end(), line.begin(), line.end());
    }
    std::vector<uint8_t> field = DistanceField::FromCoverage(band.data(), 7, 9, 7, SPREAD);
    const int w = 7 + 2 * SPREAD;
    const uint8_t* middle = field.data() + static_cast<size_t>(SPREAD + 4) * w + SPREAD;
    EXPECT_NEAR(middle[3], 128, 1);
    EXPECT_NEAR(middle[2], 128 + LEVELS, 1) << "a pixel inside: its centre is one pixel from the outline";
    EXPECT_NEAR(middle[4], 128 - LEVELS, 1) << "and one outside";
    EXPECT_TRUE(DistanceField::FromCoverage(line.data(), 0, 1, 7, SPREAD).empty());
}

} // namespace
