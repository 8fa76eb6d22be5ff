// The capture component on the real renderer (SDL's offscreen driver), as the tool runs it: it writes each
// named entry's picture where the catalogue says, square and transparent round the subject, with soft edges,
// the subject in the middle and filling the picture up to the margin on its long side.
#include "engine/app/App.h"
#include "engine/app/AppRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "game/meta/ShopData.h"
#include "tools/icons/IconCapture.h"
#include "tools/icons/IconJob.h"
#include "tools/icons/IconStage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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

class IconCaptureRender : public ::testing::Test {
protected:
    static constexpr int SIZE = 256;

    void SetUp() override {
        out = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "icons-render";
        std::error_code ec;
        std::filesystem::remove_all(out, ec);
        engine::AppOptions options;
        options.dataDir = out / "data";
        options.assetsDir = BRELLO_SOURCE_DIR "/assets";
        int window = SIZE * icons::IconCapture::SUPERSAMPLE;
        options.extra["window"] = std::to_string(window) + "x" + std::to_string(window);
        app = std::make_unique<engine::App>(options);
        ASSERT_FALSE(app->GetPlatform().IsHeadless())
            << "No GL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL/GLES drivers, deps/apt-test.txt).";
        ASSERT_NE(engine::AppRenderer::Install(*app), nullptr);
        const game::ShopData* catalogue = game::ShopData::Load();
        ASSERT_NE(catalogue, nullptr);
        std::vector<std::string> errors;
        auto jobs = icons::IconJob::FromCatalogue(*catalogue, out, {"Bean", "Crown", "None"}, errors);
        ASSERT_EQ(jobs.size(), 3u);
        engine::World::BuildScope scope(app->GetWorld());
        capture = &engine::GameObject::Create("Icon Capture").AddComponent<icons::IconCapture>(jobs, SIZE);
    }

    void TearDown() override { app.reset(); }

    engine::Image Load(const std::string& relative) {
        engine::Image image;
        std::string error;
        EXPECT_TRUE(engine::ImageCodec::DecodeFile(out / relative, image, error))
            << relative << ": " << error;
        return image;
    }

    std::filesystem::path out;
    std::unique_ptr<engine::App> app;
    engine::Handle<icons::IconCapture> capture;
};

TEST_F(IconCaptureRender, WritesCentredTransparentPicturesOfTheNamedEntries) {
    for (int frame = 0; frame < 60 && !capture->Done(); ++frame) {
        app->RunFrame();
    }
    ASSERT_TRUE(capture->Done());
    EXPECT_EQ(capture->Written(), 3);
    EXPECT_EQ(capture->Failures(), 0);
    for (const char* file : {"Shop/Characters/Bean.png", "Shop/Hats/Crown.png", "Shop/Hats/None.png"}) {
        SCOPED_TRACE(file);
        engine::Image image = Load(file);
        ASSERT_EQ(image.width, SIZE);
        ASSERT_EQ(image.height, SIZE);
        Coverage c = Measure(image);
        EXPECT_GT(c.clear, SIZE * SIZE / 5) << "the background is not transparent";
        EXPECT_GT(c.solid, SIZE * SIZE / 10) << "the subject is too small or not opaque";
        EXPECT_GT(c.soft, 200) << "no soft edges";
        EXPECT_EQ(image.At(0, 0)[3], 0);
        EXPECT_EQ(image.At(SIZE - 1, SIZE - 1)[3], 0);
        EXPECT_NEAR(c.left, SIZE - 1 - c.right, SIZE * 0.02) << "not centred across";
        EXPECT_GE(std::min(c.left, c.top), SIZE * 0.04) << "too close to the edge";
    }
    // The character fills its height up to the margin (its feet stand on the shadow, which fades out below
    // them, so only the top is measured); the crown, wider than tall, fills its width and is centred.
    Coverage bean = Measure(Load("Shop/Characters/Bean.png"));
    EXPECT_NEAR(bean.top, SIZE * icons::IconStage::CHARACTER_MARGIN, SIZE * 0.015);
    Coverage crown = Measure(Load("Shop/Hats/Crown.png"));
    EXPECT_NEAR(crown.left, SIZE * icons::IconStage::HAT_MARGIN, SIZE * 0.015);
    EXPECT_NEAR(crown.top, SIZE - 1 - crown.bottom, SIZE * 0.02) << "not centred up and down";
    EXPECT_FALSE(std::filesystem::exists(out / "Shop/Characters/Fox.png")) << "an entry that was not named";
}

} // namespace
