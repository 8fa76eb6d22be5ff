// The matte: from a picture drawn over black and over white it recovers colour and coverage, and shrinking
// averages coverage without darkening the colour of partly covered pixels.
#include "tools/icons/IconMatte.h"

#include <cmath>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace {

using icons::IconMatte;

// What the GL framebuffer holds when `rgba` (straight alpha) is blended over `background`.
engine::Image Over(const std::vector<glm::vec4>& pixels, int width, float background) {
    engine::Image image;
    image.width = width;
    image.height = static_cast<int>(pixels.size()) / width;
    for (const glm::vec4& p : pixels) {
        for (int c = 0; c < 3; ++c) {
            float v = p[c] * p.w + background * (1.0f - p.w);
            image.rgba.push_back(static_cast<uint8_t>(std::lround(v * 255.0f)));
        }
        image.rgba.push_back(255);
    }
    return image;
}

glm::vec4 Pixel(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

TEST(IconMatte, RecoversColourAndCoverage) {
    const std::vector<glm::vec4> pixels = {
        {1.0f, 0.23f, 0.31f, 1.0f},   // opaque red
        {0.1f, 0.1f, 0.15f, 0.5f},    // a half-covered dark outline pixel
        {0.0f, 0.0f, 0.0f, 0.0f},     // clear
        {0.95f, 0.95f, 1.0f, 0.25f},  // pale and thin: over white it is nearly white
        {0.17f, 0.18f, 0.29f, 0.22f}, // the soft shadow
        {1.0f, 1.0f, 1.0f, 1.0f},     // opaque white: looks like the white background, but is not clear
    };
    engine::Image picture = IconMatte::Extract(Over(pixels, 3, 0.0f), Over(pixels, 3, 1.0f), 1);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    for (size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        glm::vec4 got = Pixel(picture, static_cast<int>(i % 3), static_cast<int>(i / 3));
        EXPECT_NEAR(got.w, pixels[i].w, 1.5f / 255.0f);
        if (pixels[i].w > 0.2f) { // colour of very thin pixels is only as exact as 8 bits allow
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c], pixels[i][c], 0.03f);
            }
        }
    }
}

TEST(IconMatte, ShrinkingKeepsTheColourOfPartlyCoveredPixels) {
    // One red pixel in a 2 x 2 block: a quarter covered, still red (not a dark red, as averaging straight
    // colours with the clear pixels' black would make it).
    const std::vector<glm::vec4> pixels = {{1.0f, 0.0f, 0.0f, 1.0f},
                                           {0.0f, 0.0f, 0.0f, 0.0f},
                                           {0.0f, 0.0f, 0.0f, 0.0f},
                                           {0.0f, 0.0f, 0.0f, 0.0f}};
    engine::Image picture = IconMatte::Extract(Over(pixels, 2, 0.0f), Over(pixels, 2, 1.0f), 2);
    ASSERT_EQ(picture.width, 1);
    ASSERT_EQ(picture.height, 1);
    glm::vec4 got = Pixel(picture, 0, 0);
    EXPECT_NEAR(got.w, 0.25f, 1.5f / 255.0f);
    EXPECT_NEAR(got.x, 1.0f, 1.5f / 255.0f);
    EXPECT_NEAR(got.y, 0.0f, 1.5f / 255.0f);
}

TEST(IconMatte, RefusesRendersThatDoNotMatch) {
    const std::vector<glm::vec4> four(4, glm::vec4(1.0f));
    const std::vector<glm::vec4> six(6, glm::vec4(1.0f));
    EXPECT_TRUE(IconMatte::Extract(Over(four, 2, 0.0f), Over(six, 2, 1.0f), 1).rgba.empty())
        << "sizes differ";
    EXPECT_TRUE(IconMatte::Extract(Over(six, 3, 0.0f), Over(six, 3, 1.0f), 2).rgba.empty()) << "3 x 2 by 2";
    EXPECT_TRUE(IconMatte::Extract(engine::Image(), engine::Image(), 1).rgba.empty());
}

} // namespace
