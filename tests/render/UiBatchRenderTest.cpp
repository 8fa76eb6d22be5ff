// The UI's packed draws through the real renderer: a text under a picture under another text, all in one draw
// call of two textures, still layers as the tree says; a stack of overlapping pictures of more textures than
// one draw may sample goes out in the expected number of draws and every picture keeps its own colour and its
// place in the stack.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

constexpr int PICTURES = 11; // with the font page and the green picture: more than one draw's textures
constexpr glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 BLUE{0.0f, 0.0f, 1.0f, 1.0f};
constexpr glm::vec3 GREEN{0.0f, 1.0f, 0.0f};

glm::vec3 PictureColor(int k) {
    return glm::vec3(static_cast<float>((k * 97) % 256), static_cast<float>((k * 57 + 80) % 256),
                     static_cast<float>((k * 151 + 30) % 256)) /
           255.0f;
}

std::shared_ptr<engine::Sprite> Plain(glm::vec3 color) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
        pixels.insert(pixels.end(), {static_cast<uint8_t>(color.x * 255.0f + 0.5f),
                                     static_cast<uint8_t>(color.y * 255.0f + 0.5f),
                                     static_cast<uint8_t>(color.z * 255.0f + 0.5f), 255});
    }
    return engine::Sprite::FromTexture(engine::Texture::FromPixels(16, 16, std::move(pixels)));
}

// The screen point of a spot of an element, given as a share of its rectangle.
glm::vec2 ScreenPoint(engine::GameObject& object, glm::vec2 share) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    engine::Rect local = rect->LocalRect();
    return glm::vec2(rect->LocalToWorld() * glm::vec4(local.min + local.size * share, 0.0f, 1.0f));
}

class UiBatchRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        engine::World::BuildScope scope(app->GetWorld());
        engine::Canvas& canvas = engine::UiFactory::CreateCanvas("BatchCanvas");
        // The text stack, left: a tall red I, a green picture over its middle, a small blue I over that.
        auto label = [&](const char* name, const glm::vec4& color, float size) -> engine::GameObject& {
            engine::Label& text = engine::UiFactory::CreateLabel(canvas.Owner(), name, "I", size, {400, 600});
            text.SetColor(color);
            text.SetAlignment(engine::TextAlign::Center, engine::TextVerticalAlign::Middle);
            text.GetRectTransform().Place({0.25f, 0.5f}, {400, 600}, {0, 0});
            return text.Owner();
        };
        under = &label("Under", RED, 420.0f);
        engine::UiImage& cover =
            engine::UiFactory::CreateImage(canvas.Owner(), "Cover", Plain(GREEN), {300, 140});
        cover.GetRectTransform().Place({0.25f, 0.5f}, {300, 140}, {0, 0});
        this->cover = &cover.Owner();
        over = &label("Over", BLUE, 110.0f);
        // The picture stack, right: each picture over the one before, shifted up and right.
        engine::RectTransform& stack = engine::UiFactory::CreateElement(canvas.Owner(), "Stack", {500, 900});
        stack.Place({0.72f, 0.5f}, {500, 900}, {0, 0});
        pictures = &stack.Owner();
        for (int k = 0; k < PICTURES; ++k) {
            engine::UiImage& picture = engine::UiFactory::CreateImage(
                stack.Owner(), "Picture" + std::to_string(k), Plain(PictureColor(k)), {120, 120});
            picture.GetRectTransform().Place({0.0f, 0.0f}, {120, 120},
                                             {60.0f + 34.0f * k, 60.0f + 70.0f * k});
            stacked.push_back(&picture.Owner());
        }
    }

    // Pixels of one colour along the row at `height` (a share of the green picture's height), across the
    // width of the picture.
    int CountAlong(const engine::Image& frame, float height, const glm::vec4& color) const {
        glm::vec2 left = ScreenPoint(*cover, {0.0f, height});
        glm::vec2 right = ScreenPoint(*cover, {1.0f, height});
        int count = 0;
        for (float x = left.x + 0.5f; x < right.x; x += 1.0f) {
            count += Distance(PixelAt(frame, {x, left.y}), glm::vec3(color)) < 0.1f;
        }
        return count;
    }
    int DrawCalls() const { return app->GetWorld().FindService<engine::UiRenderer>()->LastDrawCalls(); }

    engine::GameObject* under = nullptr;
    engine::GameObject* cover = nullptr;
    engine::GameObject* over = nullptr;
    engine::GameObject* pictures = nullptr;
    std::vector<engine::GameObject*> stacked;
};

} // namespace

TEST_F(UiBatchRender, TextPictureTextInOneDrawLayersAsTheTreeSays) {
    pictures->SetActive(false);
    RunFrames(3);
    engine::Image frame = Capture("text-stack");
    EXPECT_EQ(DrawCalls(), 1) << "a font page and a picture share one draw";
    // Across the middle: the blue I over the picture, nothing of the red I. Higher, above the blue I but
    // still on the picture: only green, the picture hides the red I under it. Above the picture: the red I.
    EXPECT_GT(CountAlong(frame, 0.5f, BLUE), 2);
    EXPECT_EQ(CountAlong(frame, 0.5f, RED), 0);
    EXPECT_EQ(CountAlong(frame, 0.92f, RED) + CountAlong(frame, 0.92f, BLUE), 0);
    EXPECT_GT(CountAlong(frame, 0.92f, glm::vec4(GREEN, 1.0f)), 100);
    EXPECT_GT(CountAlong(frame, 1.3f, RED), 2);
}

TEST_F(UiBatchRender, PicturesOfManyTexturesKeepTheirColourAndOrder) {
    RunFrames(3);
    engine::Image frame = Capture("picture-stack");
    // 13 textures (the font page, the green picture, 11 pictures) in draws of at most DEFAULT_TEXTURES.
    constexpr int units = engine::UiDrawList::DEFAULT_TEXTURES;
    EXPECT_EQ(DrawCalls(), (PICTURES + 2 + units - 1) / units);
    for (int k = 0; k < PICTURES; ++k) {
        // The lower left corner shows the picture itself; its upper right corner lies under the next one.
        glm::vec3 own = PixelAt(frame, ScreenPoint(*stacked[static_cast<size_t>(k)], {0.15f, 0.15f}));
        EXPECT_LT(Distance(own, PictureColor(k)), 0.03f) << "picture " << k;
        if (k + 1 < PICTURES) {
            glm::vec3 covered = PixelAt(frame, ScreenPoint(*stacked[static_cast<size_t>(k)], {0.9f, 0.9f}));
            EXPECT_LT(Distance(covered, PictureColor(k + 1)), 0.03f) << "picture " << k << " under the next";
        }
    }
    EXPECT_GT(CountAlong(frame, 0.5f, BLUE), 2) << "the text over the picture";
}

} // namespace render_tests
