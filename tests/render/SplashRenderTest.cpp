// The start as a player's window runs it: the splash's first frame draws from the splash's small atlas only
// (the big UI atlas's upload is what used to hold the first frame back), the UI atlas goes up on a later
// splash frame, and Home then draws from the copy already there.
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "game/core/GameScene.h"
#include "game/scenes/GameBoot.h"
#include "tests/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace render_tests {
namespace {

class SplashRender : public RenderFixture {
protected:
    int Scene() { return app->GetWorld().Scenes().ActiveSceneIndex(); }

    // How many pixels of the frame's upper half are the logo's orange (#ff7700).
    static int LogoPixels(const engine::Image& image) {
        int count = 0;
        for (int y = 0; y < image.height / 2; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.At(x, y);
                count += (p[0] > 220 && p[1] > 90 && p[1] < 150 && p[2] < 60) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(SplashRender, FirstFrameDrawsFromTheSplashAtlasAndTheUiAtlasGoesUpBeforeHome) {
    engine::AppOptions options = app->Options();
    options.extra["reachability"] = "offline";
    game::GameBoot::Start(app->GetWorld(), options);
    engine::Image first = Capture("first-frame"); // the app's first frame: the splash is built and drawn
    ASSERT_EQ(app->FramesRun(), 1);
    ASSERT_EQ(Scene(), static_cast<int>(game::GameScene::Splash));

    auto splash = engine::SpriteAtlas::Load(game::GameBoot::SPLASH_ATLAS);
    auto ui = engine::SpriteAtlas::Load(game::GameBoot::UI_ATLAS);
    ASSERT_TRUE(splash && ui);
    EXPECT_TRUE(renderer->Gpu().Holds(*splash->GetTexture()));
    EXPECT_FALSE(renderer->Gpu().Holds(*ui->GetTexture())) << "the first frame uploaded the UI atlas";
    // The logo is there (about 30,000 of its pixels at this size), in its colours.
    EXPECT_GT(LogoPixels(first), 5000);

    RunFrames(3);
    EXPECT_EQ(Scene(), static_cast<int>(game::GameScene::Splash));
    EXPECT_TRUE(renderer->Gpu().Holds(*ui->GetTexture())) << "the splash did not upload the UI atlas";
    EXPECT_EQ(LogoPixels(Capture("later-frame")), LogoPixels(first)) << "the logo changed after the upload";

    for (int i = 0; i < 600 && Scene() != static_cast<int>(game::GameScene::Home); ++i) {
        app->RunFrame();
    }
    ASSERT_EQ(Scene(), static_cast<int>(game::GameScene::Home));
    RunFrames(2);
    EXPECT_GT(renderer->LastFrame().uiDrawCalls, 0);
    EXPECT_TRUE(renderer->Gpu().Holds(*ui->GetTexture()));
}

} // namespace
} // namespace render_tests
