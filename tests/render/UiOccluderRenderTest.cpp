// The UI's occluders through the real renderer: a green wall fills the view, and UI images lie over it. What
// the cameras drew is read before the UI draws (an overlay below the UI's order): where an opaque panel
// will cover it the wall was never drawn (the black background shows), while a panel's transparent corner,
// a translucent or fading panel, a turned one and the part of a panel cut off by its mask leave the wall
// drawn below them. The finished frame is the same picture with the occluders on and off, and a camera
// that clears the depth buffer again is hidden too.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "tests/render/RenderFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace render_tests {
namespace {

constexpr glm::vec3 WALL{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 BACKGROUND{0.0f, 0.0f, 0.0f};
constexpr int PANEL_TEXELS = 64;
constexpr float CORNER_RADIUS = 16.0f;

// A white rounded square: opaque inside, transparent outside the corners' quarter circles; nine-sliced.
std::shared_ptr<engine::Sprite> RoundedPanel() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < PANEL_TEXELS; ++y) {
        for (int x = 0; x < PANEL_TEXELS; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            glm::vec2 nearest =
                glm::clamp(p, glm::vec2(CORNER_RADIUS), glm::vec2(PANEL_TEXELS - CORNER_RADIUS));
            const bool inside = glm::length(p - nearest) <= CORNER_RADIUS;
            pixels.insert(pixels.end(), {255, 255, 255, static_cast<uint8_t>(inside ? 255 : 0)});
        }
    }
    auto texture = engine::Texture::FromPixels(PANEL_TEXELS, PANEL_TEXELS, std::move(pixels));
    return std::make_shared<engine::Sprite>(texture, glm::vec4(0, 0, PANEL_TEXELS, PANEL_TEXELS),
                                            glm::vec2(0.5f), 100.0f, glm::vec4(20.0f));
}

// The screen point of a spot of an element, given as a share of its rectangle.
glm::vec2 ScreenPoint(engine::GameObject& object, glm::vec2 share) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    engine::Rect local = rect->LocalRect();
    return glm::vec2(rect->LocalToWorld() * glm::vec4(local.min + local.size * share, 0.0f, 1.0f));
}

class UiOccluderRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        engine::World::BuildScope scope(app->GetWorld());
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetBackgroundColor(glm::vec4(BACKGROUND, 1.0f));
        cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -6.0f));
        engine::GameObject& wall = engine::GameObject::Create("Wall");
        auto& wallRenderer = wall.AddComponent<engine::MeshRenderer>();
        wallRenderer.SetMesh(engine::Mesh::Box(glm::vec3(40.0f, 40.0f, 1.0f)));
        auto material = engine::Material::Create("Unlit");
        material->SetColor(glm::vec4(WALL, 1.0f));
        wallRenderer.SetSharedMaterial(material);

        engine::Canvas& canvas = engine::UiFactory::CreateCanvas("OccluderCanvas");
        auto panel = [&](const char* name, engine::GameObject& parent, glm::vec2 anchor) -> engine::UiImage& {
            engine::UiImage& image = engine::UiFactory::CreateImage(parent, name, RoundedPanel(), {400, 300});
            image.SetType(engine::ImageType::Sliced);
            image.GetRectTransform().Place(anchor, {400, 300}, {0, 0});
            return image;
        };
        opaque = &panel("Opaque", canvas.Owner(), {0.25f, 0.85f}).Owner();
        engine::UiImage& translucent = panel("Half", canvas.Owner(), {0.75f, 0.85f});
        translucent.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
        half = &translucent.Owner();
        engine::RectTransform& group = engine::UiFactory::CreateElement(canvas.Owner(), "Fading", {400, 300});
        group.Place({0.25f, 0.6f}, {400, 300}, {0, 0});
        group.Owner().AddComponent<engine::CanvasGroup>().SetAlpha(0.99f);
        panel("Panel", group.Owner(), {0.5f, 0.5f});
        fading = &group.Owner(); // the same box, and its points are the canvas's
        turned = &panel("Turned", canvas.Owner(), {0.75f, 0.6f}).Owner();
        turned->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1)));
        // A plain opaque box whose mask shows only its upper half.
        engine::RectTransform& mask = engine::UiFactory::CreateElement(canvas.Owner(), "Mask", {400, 150});
        mask.Place({0.25f, 0.35f}, {400, 150}, {0, 75});
        mask.Owner().AddComponent<engine::RectMask>();
        engine::UiImage& box = engine::UiFactory::CreateImage(mask.Owner(), "Box", nullptr, {400, 300});
        box.GetRectTransform().Place({0.5f, 0.0f}, {400, 300}, {0, 0});
        box.SetColor(glm::vec4(0.2f, 0.3f, 0.9f, 1.0f));
        this->mask = &mask.Owner();
        // Popping in: half its size for now.
        popping = &panel("Popping", canvas.Owner(), {0.75f, 0.35f}).Owner();
        popping->GetTransform().SetLocalScale(glm::vec3(0.5f));

        // What the cameras drew, read before the UI draws over it.
        renderer->AddOverlay(50, [this](engine::Renderer::OverlayContext& context) {
            beforeUi = context.renderer.ReadPixels();
        });
    }

    bool Hidden(engine::GameObject& object, glm::vec2 share) const {
        return Distance(PixelAt(beforeUi, ScreenPoint(object, share)), BACKGROUND) < 0.02f;
    }
    bool Drawn(engine::GameObject& object, glm::vec2 share) const {
        return Distance(PixelAt(beforeUi, ScreenPoint(object, share)), WALL) < 0.02f;
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* opaque = nullptr;
    engine::GameObject* half = nullptr;
    engine::GameObject* fading = nullptr;
    engine::GameObject* turned = nullptr;
    engine::GameObject* mask = nullptr;
    engine::GameObject* popping = nullptr;
    engine::Image beforeUi;
};

TEST_F(UiOccluderRender, OnlyWhatOpaqueUiCoversGoesUnshadedAndThePictureStaysTheSame) {
    auto& ui = app->GetWorld().Service<engine::UiRenderer>();
    RunFrames(2); // the panel's pixels are read at their first upload
    engine::Image occluded = Capture("occluded");
    EXPECT_EQ(renderer->LastFrame().occluderDrawCalls, 1);
    EXPECT_FALSE(ui.OccluderRects().empty());

    EXPECT_TRUE(Hidden(*opaque, {0.5f, 0.5f})) << "an opaque panel's middle was shaded below it";
    EXPECT_TRUE(Hidden(*opaque, {0.06f, 0.5f})) << "the opaque band of its border too";
    EXPECT_TRUE(Drawn(*opaque, {0.008f, 0.01f})) << "its transparent corner must show the scene";
    EXPECT_TRUE(Drawn(*opaque, {0.5f, 0.004f})) << "its edge texels blend with the scene";
    EXPECT_TRUE(Drawn(*half, {0.5f, 0.5f})) << "a translucent panel occludes nothing";
    EXPECT_TRUE(Drawn(*fading, {0.5f, 0.5f})) << "a fading group occludes nothing";
    EXPECT_TRUE(Drawn(*turned, {0.5f, 0.5f})) << "a turned panel is left out";
    EXPECT_TRUE(Hidden(*mask, {0.5f, 0.5f})) << "the shown half of a masked box";
    EXPECT_TRUE(Drawn(*mask, {0.5f, -0.5f})) << "the masked-off half does not occlude";
    EXPECT_TRUE(Hidden(*popping, {0.5f, 0.5f})) << "a scaled panel occludes its current box";
    EXPECT_TRUE(Drawn(*popping, {-0.3f, 0.5f})) << "not the box it will grow to";

    ui.SetOccluding(false);
    engine::Image plain = Capture("plain");
    EXPECT_EQ(renderer->LastFrame().occluderDrawCalls, 0);
    EXPECT_TRUE(Drawn(*opaque, {0.5f, 0.5f}));
    ASSERT_EQ(plain.rgba.size(), occluded.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < plain.rgba.size(); ++i) {
        differing += plain.rgba[i] != occluded.rgba[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "the occluders changed the picture (a box reaches past what the UI paints)";
}

TEST_F(UiOccluderRender, ACameraThatClearsDepthAgainIsHiddenToo) {
    struct Case {
        engine::CameraClear clear;
        int occluderDraws;
    };
    const Case cases[] = {{engine::CameraClear::DepthOnly, 2}, {engine::CameraClear::Nothing, 1}};
    engine::Camera* second = nullptr;
    {
        engine::World::BuildScope scope(app->GetWorld());
        engine::GameObject& object = engine::GameObject::Create("SecondCamera");
        second = &object.AddComponent<engine::Camera>();
        second->SetDepth(1.0f);
        object.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -5.0f));
    }
    for (const Case& c : cases) {
        second->SetClearFlags(c.clear);
        RunFrames(2);
        Capture("second-camera");
        EXPECT_EQ(renderer->LastFrame().occluderDrawCalls, c.occluderDraws);
        EXPECT_TRUE(Hidden(*opaque, {0.5f, 0.5f})) << "the second camera drew below an opaque panel";
        EXPECT_TRUE(Drawn(*half, {0.5f, 0.5f}));
    }
}

} // namespace
} // namespace render_tests
