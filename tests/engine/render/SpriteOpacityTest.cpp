// Where a sprite is fully opaque, on small pictures drawn by hand: the largest box of alpha-255 pixels, found
// inside the sprite's own rectangle of a shared picture (an atlas), never reaching a pixel of alpha 254.
#include "engine/render/SpriteOpacity.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Rows of '#' (alpha 255), '+' (alpha 254) and '.' (alpha 0), top row first.
std::vector<uint8_t> Picture(const std::vector<std::string>& rows) {
    std::vector<uint8_t> rgba;
    for (const std::string& row : rows) {
        for (char c : row) {
            rgba.insert(rgba.end(), {200, 100, 50,
                                     static_cast<uint8_t>(c == '#'   ? 255
                                                          : c == '+' ? 254
                                                                     : 0)});
        }
    }
    return rgba;
}

TEST(SpriteOpacity, FindsTheLargestOpaqueBoxOfASpritesRectangle) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        glm::ivec4 rect;
        glm::ivec4 expected;
    } cases[] = {
        {"rounded corners",
         {".####.", "######", "######", ".####."},
         {0, 0, 6, 4},
         {1, 0, 4, 4}}, // 16 beats the 12 of the full-width middle rows
        {"an almost opaque pixel is not opaque", {"####", "##+#", "####"}, {0, 0, 4, 3}, {0, 0, 2, 3}},
        {"a hole in the middle", {"#####", "#.###", "#####"}, {0, 0, 5, 3}, {2, 0, 3, 3}},
        {"only the sprite's own rectangle of the sheet",
         {"######", "#..###", "#..###", "######"},
         {1, 1, 2, 3},
         {1, 3, 2, 1}},
        {"nothing opaque", {"..", "+."}, {0, 0, 2, 2}, {0, 0, 0, 0}},
        {"a rectangle past the picture is cut to it", {"##", "##"}, {1, 0, 5, 5}, {1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.rows.front().size());
        const int height = static_cast<int>(c.rows.size());
        std::vector<uint8_t> rgba = Picture(c.rows);
        glm::ivec4 found = engine::SpriteOpacity::LargestOpaqueRect(rgba.data(), width, height, c.rect);
        EXPECT_EQ(found.z * found.w, c.expected.z * c.expected.w) << c.name;
        if (c.expected.z > 0) {
            EXPECT_EQ(found, c.expected) << c.name;
        }
    }
}

} // namespace
