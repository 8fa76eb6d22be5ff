// The tool end to end on the real renderer (SDL's offscreen driver): it writes each named entry's picture where
// the catalogue says, square and transparent round the subject, with soft edges, the subject in the middle and
// filling the picture up to the margin on its long side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/ImageCodec.h"
#include "tools/icons/IconStage.h"

namespace {

struct Coverage {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int clear = 0, soft = 0, solid = 0;
};

Coverage Measure(const engine::Image& image) {
    Coverage c;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t a = image.At(x, y)[3];
            if (a == 0) {
                ++c.clear;
                continue;
            }
            (a == 255 ? c.solid : c.soft) += 1;
            if (a >= 128) { // the subject itself, not the faint end of its shadow
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
        }
    }
    return c;
}

class IconToolRender : public ::testing::Test {
protected:
    void SetUp() override {
        out = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "icons-tool";
        std::error_code ec;
        std::filesystem::remove_all(out, ec);
        std::string command = std::string("'") + ICON_TOOL + "' --assets '" + BRELLO_SOURCE_DIR + "/assets' --out '" +
                              out.string() + "' --data-dir '" + (out / "data").string() +
                              "' --only Bean,Crown,None --size 256 > '" + (out.string() + ".log") + "' 2>&1";
        status = std::system(command.c_str());
    }

    engine::Image Load(const std::string& relative) {
        engine::Image image;
        std::string error;
        EXPECT_TRUE(engine::ImageCodec::DecodeFile(out / relative, image, error)) << relative << ": " << error;
        return image;
    }

    std::filesystem::path out;
    int status = -1;
};

TEST_F(IconToolRender, WritesCentredTransparentPicturesOfTheNamedEntries) {
    ASSERT_EQ(status, 0) << "see " << out.string() << ".log";
    for (const char* file : {"Shop/Characters/Bean.png", "Shop/Hats/Crown.png", "Shop/Hats/None.png"}) {
        SCOPED_TRACE(file);
        engine::Image image = Load(file);
        ASSERT_EQ(image.width, 256);
        ASSERT_EQ(image.height, 256);
        Coverage c = Measure(image);
        EXPECT_GT(c.clear, 256 * 256 / 5) << "the background is not transparent";
        EXPECT_GT(c.solid, 256 * 256 / 10) << "the subject is too small or not opaque";
        EXPECT_GT(c.soft, 200) << "no soft edges";
        EXPECT_EQ(image.At(0, 0)[3], 0);
        EXPECT_EQ(image.At(255, 255)[3], 0);
        EXPECT_NEAR(c.left, 255 - c.right, 256 * 0.02) << "not centred across";
        EXPECT_GE(std::min(c.left, c.top), 256 * 0.04) << "too close to the edge";
    }
    // The character fills its height up to the margin (its feet stand on the shadow, which fades out below
    // them, so only the top is measured); the crown, wider than tall, fills its width and is centred.
    Coverage bean = Measure(Load("Shop/Characters/Bean.png"));
    EXPECT_NEAR(bean.top, 256 * icons::IconStage::CHARACTER_MARGIN, 256 * 0.015);
    Coverage crown = Measure(Load("Shop/Hats/Crown.png"));
    EXPECT_NEAR(crown.left, 256 * icons::IconStage::HAT_MARGIN, 256 * 0.015);
    EXPECT_NEAR(crown.top, 255 - crown.bottom, 256 * 0.02) << "not centred up and down";
    EXPECT_FALSE(std::filesystem::exists(out / "Shop/Characters/Fox.png")) << "an entry that was not named";
}

} // namespace
