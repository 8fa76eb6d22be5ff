// A GL context lost under the app (a phone taking it while the app is in the background) and replaced by a
// new one on the same window: every program, buffer and texture of the old context is gone, and the renderer
// and the UI renderer forget their names without deleting them, then build and upload everything again. The
// frame after the loss must be the frame before it: a stale name would bind nothing (black) or another
// object of the new context (wrong colours), a program not built again would draw nothing.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <cstdlib>

namespace render_tests {
namespace {

class LostContextRender : public RenderFixture {
protected:
    // Looking straight down on the shapes, over a black background (inside a build scope).
    static void AddCamera() {
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 6.0f, -0.01f));
        cameraObject.GetTransform().LookAt(glm::vec3(0.0f));
    }

    void Build() {
        engine::World::BuildScope scope(app->GetWorld());
        AddCamera();

        // A picture read from a file (its pixels go after the upload and are decoded again for the new
        // context) and one made from pixels, on a plane and on a box.
        flag = engine::Texture::LoadFile(std::filesystem::path(BRELLO_SOURCE_DIR) / "assets/Flags/it.png");
        ASSERT_TRUE(flag);
        Place(engine::Mesh::Plane(glm::vec2(1.8f, 1.2f)), flag, -0.8f, "Unlit");
        Place(engine::Mesh::Box(glm::vec3(0.9f)), engine::Texture::FromPixels(1, 1, {40, 60, 255, 255}), 1.1f,
              "Toon");

        // The UI: a sliced picture of the atlas and a label (a font page, made from pixels).
        engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Hud", 10);
        engine::UiImage& panel = engine::UiFactory::CreateImage(
            canvas.Owner(), "Panel", engine::UiSprites::Load("Sprites/ui/button_orange"), {600, 180});
        panel.GetRectTransform().Place({0.5f, 0.15f}, {600, 180}, {0, 0});
        engine::UiFactory::CreateLabel(panel.Owner(), "Text", "AGAIN", 96, {560, 160});
    }

    void Place(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Texture> texture, float x,
               const char* shader) {
        engine::GameObject& object = engine::GameObject::Create("Shape");
        object.GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
        auto& shape = object.AddComponent<engine::MeshRenderer>();
        shape.SetMesh(std::move(mesh));
        auto material = engine::Material::Create(shader);
        material->SetMainTexture(std::move(texture));
        shape.SetSharedMaterial(material);
    }

    // The largest difference of any channel of any pixel, 0..255.
    static int LargestDifference(const engine::Image& a, const engine::Image& b) {
        if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
            return 256;
        }
        int largest = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            largest = std::max(largest, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
        }
        return largest;
    }

    std::shared_ptr<engine::Texture> flag;
};

TEST_F(LostContextRender, EverythingUploadsAgainIntoTheNewContextAndDrawsTheSame) {
    Build();
    RunFrames(2); // the label's glyphs and the canvas's buffers are made on the first frames
    const engine::Image before = Capture("before");
    const glm::vec3 boxColor = PixelAt(before, Project(glm::vec3(1.1f, 0.45f, 0.0f)));
    ASSERT_GT(boxColor.z, 0.3f) << "the box is drawn blue";
    ASSERT_GT(renderer->Gpu().Count(), 3u);
    EXPECT_EQ(flag->CpuBytes(), 0u) << "the flag's pixels went after the upload";

    auto* platform = dynamic_cast<engine::SdlPlatform*>(&app->GetPlatform());
    ASSERT_NE(platform, nullptr);
    const unsigned long long replaced = engine::GlContext::Replacements();
    testing_support::LogCapture log;
    ASSERT_TRUE(platform->ReplaceContext());
    EXPECT_EQ(engine::GlContext::Replacements(), replaced + 1);
    EXPECT_TRUE(log.Contains("The GL context was replaced"));
    EXPECT_EQ(renderer->Gpu().Count(), 0u) << "the old names were forgotten at once";
    EXPECT_FALSE(flag->OnGpu());

    const engine::Image after = Capture("after");
    EXPECT_LE(LargestDifference(before, after), 2) << "see render-output/LostContextRender.*.png";
    EXPECT_GT(renderer->Gpu().Count(), 3u);
    EXPECT_TRUE(flag->OnGpu());

    // Twice in a row, and a new picture first drawn in the third context.
    ASSERT_TRUE(platform->ReplaceContext());
    {
        engine::World::BuildScope scope(app->GetWorld());
        Place(engine::Mesh::Plane(glm::vec2(0.4f)), engine::Texture::FromPixels(1, 1, {0, 255, 0, 255}),
              0.35f, "Unlit");
    }
    const engine::Image third = Capture("third");
    EXPECT_LT(Distance(PixelAt(third, Project(glm::vec3(0.35f, 0.0f, 0.0f))), {0, 1, 0}), 0.05f);
    EXPECT_LT(Distance(PixelAt(third, Project(glm::vec3(1.1f, 0.45f, 0.0f))), boxColor), 0.02f);
}

// A combined mesh lets its vertex streams go once the driver has them and makes them again from its parts:
// for a new context (the same picture), while an edit of its indices alone is sent into the vertices the
// driver holds.
TEST_F(LostContextRender, ACombinedMeshMakesItsStreamsAgainForANewContext) {
    engine::SkinnedMeshRenderer* combined = nullptr;
    {
        engine::World::BuildScope scope(app->GetWorld());
        AddCamera();
        engine::GameObject& host = engine::GameObject::Create("Host");
        const glm::vec4 colors[3] = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.2f, 1}, {0.2f, 0.4f, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& part = host.CreateChild("Part" + std::to_string(i));
            part.GetTransform().SetLocalPosition(glm::vec3(static_cast<float>(i - 1) * 1.2f, 0.0f, 0.0f));
            auto& shape = part.AddComponent<engine::MeshRenderer>();
            shape.SetMesh(engine::Mesh::Box(glm::vec3(0.8f)));
            auto material = engine::Material::Create("Toon");
            material->SetColor(colors[i]); // baked into the vertices: the rebuild must bake the same
            shape.SetSharedMaterial(material);
        }
        combined = engine::MeshCombiner::Combine(host, engine::MeshCombiner::Below(host));
    }
    ASSERT_NE(combined, nullptr);
    std::shared_ptr<engine::Mesh> mesh = combined->GetMesh();
    struct Streams {
        std::vector<glm::vec3> Positions, Normals, OutlineNormals;
        std::vector<glm::vec4> Colors, Weights;
        std::vector<glm::u16vec4> Joints;
    };
    const Streams made{mesh->Positions, mesh->Normals, mesh->OutlineNormals,
                       mesh->Colors,    mesh->Weights, mesh->Joints};
    ASSERT_EQ(made.Positions.size(), 72u);

    RunFrames(2);
    const engine::Image before = Capture("combined-before");
    EXPECT_FALSE(mesh->StreamsHeld());
    EXPECT_EQ(mesh->Positions.capacity() + mesh->Normals.capacity() + mesh->Colors.capacity() +
                  mesh->OutlineNormals.capacity() + mesh->Joints.capacity() + mesh->Weights.capacity(),
              0u)
        << "their blocks went too";
    EXPECT_EQ(mesh->VertexCount(), 72u);
    EXPECT_TRUE(mesh->IsSkinned());
    const glm::vec3 middle = PixelAt(before, Project(glm::vec3(0.0f, 0.4f, 0.0f)));
    const glm::vec3 right = PixelAt(before, Project(glm::vec3(1.2f, 0.4f, 0.0f)));
    ASSERT_GT(middle.y, 0.4f) << "the middle box is drawn green";

    mesh->EnsureStreams();
    EXPECT_EQ(mesh->Positions, made.Positions);
    EXPECT_EQ(mesh->Normals, made.Normals);
    EXPECT_EQ(mesh->Colors, made.Colors);
    EXPECT_EQ(mesh->OutlineNormals, made.OutlineNormals);
    EXPECT_EQ(mesh->Joints, made.Joints);
    EXPECT_EQ(mesh->Weights, made.Weights);

    auto* platform = dynamic_cast<engine::SdlPlatform*>(&app->GetPlatform());
    ASSERT_NE(platform, nullptr);
    ASSERT_TRUE(platform->ReplaceContext());
    const engine::Image after = Capture("combined-after");
    EXPECT_LE(LargestDifference(before, after), 2) << "see render-output/LostContextRender.*.png";
    EXPECT_FALSE(mesh->StreamsHeld()) << "let go again after the new context's upload";

    // The middle part's triangles out: only the indices go to the driver, the vertices there still draw.
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 2 < mesh->Indices.size(); i += 3) {
        if (made.Joints[mesh->Indices[i]].x != 1) {
            kept.insert(kept.end(), mesh->Indices.begin() + static_cast<ptrdiff_t>(i),
                        mesh->Indices.begin() + static_cast<ptrdiff_t>(i) + 3);
        }
    }
    ASSERT_EQ(kept.size(), mesh->Indices.size() * 2 / 3);
    mesh->Indices = kept;
    mesh->SubMeshes = {engine::SubMesh{0, static_cast<uint32_t>(kept.size())}};
    mesh->MarkChanged();
    const engine::Image edited = Capture("combined-edited");
    EXPECT_FALSE(mesh->StreamsHeld());
    EXPECT_LT(Luminance(PixelAt(edited, Project(glm::vec3(0.0f, 0.4f, 0.0f)))), 0.05f);
    EXPECT_LT(Distance(PixelAt(edited, Project(glm::vec3(1.2f, 0.4f, 0.0f))), right), 0.02f);
}

} // namespace
} // namespace render_tests
