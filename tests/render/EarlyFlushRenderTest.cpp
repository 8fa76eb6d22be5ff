// A frame handed to the rasteriser part-way: which drivers get it, when in the frame it comes, and that the
// picture is the same with it and without it. The scene is a row of outlined spheres, each overlapping the
// next in depth, so draws on both sides of the flush meet in the depth buffer and the outlines (drawn after
// every body) cross it.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EarlyFlush.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/render/RenderFixture.h"

#include <cstring>

namespace render_tests {
namespace {

using engine::EarlyFlush;

TEST(EarlyFlush, OnlyRasterisersOnTheCpuAreSplit) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"Mali-G78", false},
        {"Adreno (TM) 650", false},
        {"PowerVR Rogue GE8320", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EarlyFlush::IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
    }
}

TEST(EarlyFlush, ComesOnceAFrameAfterItsPartOfTheLastFrame) {
    EarlyFlush flush;
    flush.SetEnabled(true);
    flush.BeginFrame(0); // the first frame: nothing to go by
    EXPECT_FALSE(flush.Due(1'000'000));
    flush.BeginFrame(30'000);
    EXPECT_FALSE(flush.Due(static_cast<int>(30'000 * EarlyFlush::PART) - 1));
    EXPECT_TRUE(flush.Due(static_cast<int>(30'000 * EarlyFlush::PART)));
    EXPECT_FALSE(flush.Due(30'000)) << "once a frame";
    flush.BeginFrame(EarlyFlush::MIN_TRIANGLES); // too small a frame to split
    EXPECT_FALSE(flush.Due(EarlyFlush::MIN_TRIANGLES));
    flush.SetEnabled(false);
    flush.BeginFrame(30'000);
    EXPECT_FALSE(flush.Due(30'000));
}

class EarlyFlushRender : public RenderFixture {
protected:
    void BuildSpheres() {
        engine::World::BuildScope scope(app->GetWorld());
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetBackgroundColor(glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
        cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 3.0f, -9.0f));
        cameraObject.GetTransform().LookAt(glm::vec3(0.0f, 0.0f, 0.0f));
        for (int i = 0; i < SPHERES; ++i) {
            engine::GameObject& ball = engine::GameObject::Create("Ball" + std::to_string(i));
            ball.GetTransform().SetPosition(glm::vec3(-3.0f + 1.0f * i, 0.0f, -1.5f + 0.6f * i));
            auto& meshRenderer = ball.AddComponent<engine::MeshRenderer>();
            meshRenderer.SetMesh(engine::Mesh::Sphere(0.9f, 96, 64)); // about 12,000 triangles each
            auto material = engine::Material::Create("Toon");
            material->SetColor(glm::vec4(0.2f + 0.1f * i, 0.8f - 0.1f * i, 0.4f, 1.0f));
            material->SetFloat("_OtlWidth", 2.0f);
            meshRenderer.SetSharedMaterial(material);
        }
    }
    static constexpr int SPHERES = 7;
};

TEST_F(EarlyFlushRender, TheSplitFramesPictureIsTheWholeFramesPicture) {
    BuildSpheres();
    renderer->SetEarlyFlush(EarlyFlush::Mode::Off);
    RunFrames(2);
    engine::Image whole = Capture("whole");
    EXPECT_EQ(renderer->LastFrame().earlyFlushes, 0);
    ASSERT_GT(renderer->LastFrame().triangles, 7 * 10'000);

    renderer->SetEarlyFlush(EarlyFlush::Mode::On);
    RunFrames(1);
    engine::Image split = Capture("split");
    EXPECT_EQ(renderer->LastFrame().earlyFlushes, 1);
    ASSERT_EQ(whole.width, split.width);
    ASSERT_EQ(whole.height, split.height);
    EXPECT_EQ(std::memcmp(whole.rgba.data(), split.rgba.data(), whole.rgba.size()), 0)
        << "a flush part-way changed the picture";
}

TEST_F(EarlyFlushRender, IsOnByItselfOnTheSoftwareRasteriserTheseTestsDrawOn) {
    BuildSpheres();
    RunFrames(3);
    // The render tests draw through Mesa's software driver (cmake/RenderTests.cmake).
    EXPECT_TRUE(renderer->EarlyFlushEnabled());
    EXPECT_EQ(renderer->LastFrame().earlyFlushes, 1);
}

} // namespace
} // namespace render_tests
