// Resampling for pitch: length and content of the faster and slower copies, channels kept apart.
#include "engine/audio/PitchResampler.h"

#include <gtest/gtest.h>
#include <vector>

using engine::PitchResampler;

TEST(PitchResamplerTest, HigherPitchIsShorterAndLowerIsLongerWithBlendedFrames) {
    const std::vector<int16_t> ramp = {0, 100, 200, 300, 400, 500, 600, 700, 800};
    EXPECT_EQ(PitchResampler::Resample(ramp, 1, 1.0f), ramp);
    EXPECT_EQ(PitchResampler::Resample(ramp, 1, 2.0f), (std::vector<int16_t>{0, 200, 400, 600, 800}));
    std::vector<int16_t> slow = PitchResampler::Resample(ramp, 1, 0.5f);
    ASSERT_EQ(slow.size(), 17u);
    EXPECT_EQ(slow[1], 50); // half-way between the first two frames
    EXPECT_EQ(slow[16], 800);
    // A pitch of 1.5: frames at 0, 1.5, 3, 4.5, 6, 7.5.
    EXPECT_EQ(PitchResampler::Resample(ramp, 1, 1.5f), (std::vector<int16_t>{0, 150, 300, 450, 600, 750}));
}

TEST(PitchResamplerTest, StereoFramesKeepTheirChannelsApart) {
    // Left rises, right falls.
    const std::vector<int16_t> stereo = {0, 1000, 10, 990, 20, 980, 30, 970};
    EXPECT_EQ(PitchResampler::Resample(stereo, 2, 2.0f), (std::vector<int16_t>{0, 1000, 20, 980}));
    std::vector<int16_t> slow = PitchResampler::Resample(stereo, 2, 0.5f);
    ASSERT_EQ(slow.size(), 14u);
    EXPECT_EQ(slow[2], 5);
    EXPECT_EQ(slow[3], 995);
}

TEST(PitchResamplerTest, ExtremePitchesAreClampedAndEmptySoundsStayEmpty) {
    const std::vector<int16_t> ten(10, 7);
    // A pitch of 0 would never end: it is played at the slowest pitch instead.
    EXPECT_EQ(PitchResampler::Resample(ten, 1, 0.0f).size(), 91u);
    EXPECT_EQ(PitchResampler::Resample(ten, 1, 100.0f).size(), 3u); // at most 4x: frames 0, 4, 8
    EXPECT_TRUE(PitchResampler::Resample({}, 2, 1.5f).empty());
    EXPECT_EQ(PitchResampler::PitchKey(1.004f), PitchResampler::PitchKey(1.0f));
    EXPECT_NE(PitchResampler::PitchKey(1.01f), PitchResampler::PitchKey(1.0f));
}
