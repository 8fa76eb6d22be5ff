// The "ui" sample through the real renderer (see RenderFixture) and read back: the shop button shows its
// orange, the rich-text line has its letters, coloured number and inline sprite inside its rectangle, the
// level bar is green for its share of the width, the gem counter counted every gem that flew in, and the
// screen goes out in a handful of draw calls. The picture is kept under render-output/ for a person to look
// at.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "samples/SampleUi.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

using samples::SampleUi;

engine::GameObject& Find(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
}

// An element's box on the screen: min x, min y, max x, max y in pixels from the bottom-left.
glm::vec4 ScreenBox(const char* path) {
    const auto* rect = Find(path).GetComponent<engine::RectTransform>();
    engine::Rect local = rect->LocalRect();
    glm::mat4 m = rect->LocalToWorld();
    return glm::vec4(glm::vec2(m * glm::vec4(local.min, 0, 1)), glm::vec2(m * glm::vec4(local.Max(), 0, 1)));
}

class UiSampleRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        {
            engine::World::BuildScope scope(app->GetWorld());
            SampleUi::Build(app->GetWorld(), app->Options());
        }
        // Past the pop-ins, the bar's fill and the first gem burst, before the second one.
        while (app->GetWorld().GetClock().GameTime() < 3.2 || app->FramesRun() < 30) {
            app->RunFrame();
        }
        frame = Capture("screen");
    }
    engine::Image frame;
};

} // namespace

TEST_F(UiSampleRender, ShopButtonShowsItsOrange) {
    ASSERT_EQ(frame.width, 540);
    glm::vec4 box = ScreenBox(SampleUi::SHOP_BUTTON);
    // Left of the label, above the button's darker lip.
    glm::vec3 body = PixelAt(frame, {box.x + (box.z - box.x) * 0.15f, box.y + (box.w - box.y) * 0.45f});
    EXPECT_LT(Distance(body, glm::vec3(SampleUi::SHOP_COLOR)), 0.08f)
        << body.x << " " << body.y << " " << body.z;
}

TEST_F(UiSampleRender, RichTextLineHasItsLettersColourAndSprite) {
    glm::vec4 box = ScreenBox(SampleUi::RICH_LINE);
    int white = 0, yellow = 0, blue = 0, total = 0;
    for (float y = box.y; y < box.w; y += 1.0f) {
        for (float x = box.x; x < box.z; x += 1.0f) {
            glm::vec3 c = PixelAt(frame, {x, y});
            ++total;
            white += c.x > 0.9f && c.y > 0.9f && c.z > 0.9f;
            yellow += c.x > 0.9f && c.y > 0.7f && c.z < 0.45f;
            blue += c.z > 0.85f && c.x < 0.5f;
        }
    }
    EXPECT_GT(white, total / 40) << "letters";
    EXPECT_GT(yellow, 20) << "the <color> number";
    EXPECT_GT(blue, 20) << "the inline gem";
    // Nothing of the line spills far below its rectangle (it wraps inside it).
    int below = 0;
    for (float x = box.x; x < box.z; x += 1.0f) {
        glm::vec3 c = PixelAt(frame, {x, box.y - 6.0f});
        below += c.x > 0.9f && c.y > 0.9f && c.z > 0.9f;
    }
    EXPECT_EQ(below, 0);
}

TEST_F(UiSampleRender, LevelBarIsFilledToItsShare) {
    glm::vec4 box = ScreenBox(SampleUi::BAR);
    float middle = (box.y + box.w) * 0.5f;
    int green = 0;
    for (float x = box.x; x < box.z; x += 1.0f) {
        glm::vec3 c = PixelAt(frame, {x, middle});
        green += c.y > c.x + 0.2f && c.y > c.z + 0.2f;
    }
    EXPECT_NEAR(static_cast<float>(green) / (box.z - box.x), SampleUi::BAR_VALUE, 0.03f);
    EXPECT_EQ(Find(SampleUi::BAR_FILL).GetComponent<engine::UiImage>()->FillAmount(), SampleUi::BAR_VALUE);
    EXPECT_EQ(Find(SampleUi::BAR_LABEL).GetComponent<engine::Label>()->Text(), "65%");
}

TEST_F(UiSampleRender, GemCounterCountedEveryGemAndTheUiBatches) {
    EXPECT_EQ(Find(SampleUi::GEM_COUNTER).GetComponent<engine::Label>()->Text(),
              std::to_string(SampleUi::GEMS_PER_BURST * SampleUi::GEMS_PER_PARTICLE));
    auto* ui = app->GetWorld().FindService<engine::UiRenderer>();
    ASSERT_NE(ui, nullptr);
    // Two canvases (the screen and the block's name tag) of a few textures each: a draw or two per canvas,
    // not one per widget or per texture change.
    EXPECT_LE(ui->LastDrawCalls(), 3);
    EXPECT_GT(ui->LastTriangles(), 200);
}

} // namespace render_tests
