// The test ad's overlay through the real renderer, mid-countdown, over the UI sample: the backdrop covers the
// whole screen (nothing of the screen below shows), the title and countdown have their letters, the test card
// shows its bars, the progress bar is filled to the share of the countdown gone, and the close button is
// there. The picture is kept under render-output/ for a person to look at.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "samples/SampleUi.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/config/SdkConfig.h"
#include "tests/render/RenderFixture.h"

#include <cmath>

namespace render_tests {
namespace {

constexpr const char* UNIT = "rewarded-test-unit";

// An element's box on the screen: min x, min y, max x, max y in pixels from the bottom-left.
glm::vec4 ScreenBox(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr) {
        return glm::vec4(0.0f);
    }
    const auto* rect = object->GetComponent<engine::RectTransform>();
    engine::Rect local = rect->LocalRect();
    glm::mat4 m = rect->LocalToWorld();
    return glm::vec4(glm::vec2(m * glm::vec4(local.min, 0, 1)), glm::vec2(m * glm::vec4(local.Max(), 0, 1)));
}

class TestAdRender : public RenderFixture {};

} // namespace

TEST_F(TestAdRender, OverlayMidCountdownCoversTheScreen) {
    engine::World& world = app->GetWorld();
    {
        engine::World::BuildScope scope(world);
        samples::SampleUi::Build(world, app->Options());
    }
    sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.0);
    sdk::AdMediation& ads = sdk::AdMediation::Instance();
    ads.InitializeSdk({UNIT});
    app->RunFrame();
    ads.LoadRewardedAd(UNIT);
    app->RunFrame();
    ASSERT_TRUE(ads.IsRewardedAdReady(UNIT));
    ads.ShowRewardedAd(UNIT, "", "");
    sdk::TestAdOverlay* overlay = sdk::TestAdOverlay::Showing();
    ASSERT_NE(overlay, nullptr);
    for (int i = 0; i < 2000 && overlay->SecondsLeft() > 2.6; ++i) {
        app->RunFrame();
    }
    ASSERT_LE(overlay->SecondsLeft(), 2.6);
    engine::Image frame = Capture("mid-countdown");
    // What the captured frame shows (its update ran before it was drawn).
    double gone = 1.0 - overlay->SecondsLeft() / sdk::TestAdOverlay::AD_SECONDS;
    ASSERT_EQ(frame.width, 540);

    // The backdrop in every corner: the sample's screen is hidden.
    for (glm::vec2 corner : {glm::vec2(4, 4), glm::vec2(535, 4), glm::vec2(4, 955), glm::vec2(535, 955)}) {
        EXPECT_LT(Distance(PixelAt(frame, corner), glm::vec3(0.05f, 0.06f, 0.1f)), 0.05f)
            << corner.x << "," << corner.y;
    }
    auto countBright = [&](const glm::vec4& box) {
        int bright = 0;
        for (float y = box.y; y < box.w; y += 1.0f) {
            for (float x = box.x; x < box.z; x += 1.0f) {
                bright += Luminance(PixelAt(frame, {x, y})) > 0.8f;
            }
        }
        return bright;
    };
    EXPECT_GT(countBright(ScreenBox("TestAdCanvas/Title")), 200) << "the title's letters";
    EXPECT_GT(countBright(ScreenBox("TestAdCanvas/Countdown")), 100) << "the countdown's letters";
    auto* countdown = engine::GameObject::Find("TestAdCanvas/Countdown")->GetComponent<engine::Label>();
    EXPECT_EQ(countdown->Text(),
              "Reward in " + std::to_string(static_cast<int>(std::ceil(overlay->SecondsLeft()))));

    // The test card: its first and last bars in their colours.
    glm::vec4 video = ScreenBox("TestAdCanvas/Video");
    float midY = (video.y + video.w) / 2 + (video.w - video.y) * 0.3f;
    EXPECT_LT(Distance(PixelAt(frame, {video.x + 6, midY}), glm::vec3(0.92f)), 0.08f);
    EXPECT_LT(Distance(PixelAt(frame, {video.z - 6, midY}), glm::vec3(0.16f, 0.22f, 0.86f)), 0.08f);

    // The bar's fill reaches the share of the countdown gone, and not much further.
    glm::vec4 track = ScreenBox("TestAdCanvas/Progress");
    glm::vec4 fill = ScreenBox("TestAdCanvas/Progress/Fill");
    float y = (fill.y + fill.w) / 2;
    float share = (fill.z - fill.x) / (track.z - track.x - 20.0f * 540.0f / 1080.0f);
    EXPECT_NEAR(share, gone, 0.05);
    glm::vec3 filled = PixelAt(frame, {(fill.x + fill.z) / 2, y});
    glm::vec3 empty = PixelAt(frame, {fill.z + (track.z - fill.z) / 2, y});
    EXPECT_GT(Distance(filled, empty), 0.3f) << "filled and empty parts differ";

    // The close button at the top right.
    glm::vec4 close = ScreenBox("TestAdCanvas/Close");
    EXPECT_GT(close.x, 540 * 0.7f);
    EXPECT_GT(close.y, 960 * 0.8f);
    EXPECT_GT(Distance(PixelAt(frame, {(close.x + close.z) / 2, (close.y + close.w) / 2}),
                       glm::vec3(0.05f, 0.06f, 0.1f)),
              0.2f);
}

} // namespace render_tests
