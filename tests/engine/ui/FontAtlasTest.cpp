// A font page's glyphs live in its texture's own pixels, the only CPU copy; a flush sends changed pages
// again.
#include "engine/ui/FontAtlas.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Inserts two glyphs into a fresh atlas and reads them back from the page texture, with flushes in
// between to watch the texture's version. The page size in bytes equals its pixel count because an
// Alpha8 pixel takes one byte.
constexpr size_t PAGE_BYTES =
    static_cast<size_t>(engine::FontAtlas::PAGE_PIXELS) * engine::FontAtlas::PAGE_PIXELS;

// Values count up from `first`, so a shifted or transposed copy shows: 5 x 3 from 10 holds 10 to
// 24. They wrap past 255.
std::vector<uint8_t> Bitmap(int width, int height, uint8_t first) {
    std::vector<uint8_t> bitmap(static_cast<size_t>(width * height));
    for (size_t i = 0; i < bitmap.size(); ++i) {
        bitmap[i] = static_cast<uint8_t>(first + i);
    }
    return bitmap;
}

} // namespace

TEST(FontAtlasTest, GlyphsGoIntoThePageTextureAndAFlushSendsThemAgain) {
    engine::FontAtlas atlas;
    int page = -1;
    glm::ivec2 at(-1);
    const std::vector<uint8_t> first = Bitmap(5, 3, 10);
    ASSERT_TRUE(atlas.Insert(5, 3, first.data(), 5, page, at));
    ASSERT_EQ(page, 0);
    engine::Texture* texture = atlas.PageTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Format(), engine::TextureFormat::Alpha8);
    EXPECT_EQ(texture->CpuBytes(), PAGE_BYTES); // the page once on the CPU side
    atlas.Flush();
    const unsigned long long flushed = texture->Version();
    atlas.Flush();
    EXPECT_EQ(texture->Version(), flushed) << "nothing new: nothing to send";

    glm::ivec2 next(-1);
    const std::vector<uint8_t> second = Bitmap(4, 6, 100); // padded rows: the pitch is wider than the glyph
    std::vector<uint8_t> padded(static_cast<size_t>(7 * 6), 0);
    // Three zero bytes follow each 4-byte row. An insert that ignored the pitch of 7 would read 0,
    // 0, 0, 104 as its second row.
    for (int y = 0; y < 6; ++y) {
        std::copy_n(second.begin() + y * 4, 4, padded.begin() + y * 7);
    }
    ASSERT_TRUE(atlas.Insert(4, 6, padded.data(), 7, page, next));
    EXPECT_EQ(next, glm::ivec2(at.x + 5 + engine::FontAtlas::GAP, at.y));
    atlas.Flush();
    EXPECT_GT(texture->Version(), flushed);

    const std::vector<uint8_t>& pixels = texture->Pixels();
    ASSERT_EQ(pixels.size(), PAGE_BYTES);
    // Addresses are compared, not contents: an equal copy would fail.
    EXPECT_EQ(&atlas.PagePixels(0), &pixels);
    auto pixel = [&](glm::ivec2 p) {
        return pixels[static_cast<size_t>(p.y) * engine::FontAtlas::PAGE_PIXELS + p.x];
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(pixel(at + glm::ivec2(x, y)), first[static_cast<size_t>(y * 5 + x)]);
        }
    }
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixel(next + glm::ivec2(x, y)), second[static_cast<size_t>(y * 4 + x)]);
        }
    }
    // One pixel right of the 5-wide first glyph; with no gap this would be the second glyph's
    // first pixel, 100.
    EXPECT_EQ(pixel(at + glm::ivec2(5, 0)), 0) << "the gap between glyphs stays empty";
    EXPECT_EQ(texture->CpuBytes(), PAGE_BYTES);
}
