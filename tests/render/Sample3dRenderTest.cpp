// The "3d" sample through the real renderer: facts a person looking at the picture would state.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "samples/Sample3d.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

using samples::Sample3d;

glm::vec3 Rgb(const glm::vec4& color) {
    return glm::vec3(color);
}

engine::GameObject& Find(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
}

glm::vec3 StarChest() {
    engine::GameObject* chest = Find(Sample3d::STAR).FindChild("spine/spine.001/spine.002");
    EXPECT_NE(chest, nullptr);
    return chest != nullptr ? chest->GetTransform().Position() : glm::vec3(0.0f);
}

class Sample3dRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        BuildSample3d();
        RunFrames(20); // past the first cross-fades, before the first confetti lands in view
    }
};

TEST_F(Sample3dRender, CornerShowsTheCameraBackground) {
    engine::Image frame = Capture("frame");
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    glm::vec3 corner = PixelAt(frame, glm::vec2(2.0f, 957.0f)); // top-left
    EXPECT_LT(Distance(corner, Rgb(Sample3d::BACKGROUND)), 0.02f)
        << "corner " << corner.x << " " << corner.y << " " << corner.z;
    EXPECT_GT(renderer->LastFrame().drawCalls, 5);
    EXPECT_GT(renderer->LastFrame().triangles, 1000);
}

TEST_F(Sample3dRender, StarShowsItsBodyColourWhereItStands) {
    engine::Image frame = Capture("frame");
    glm::vec3 body = PixelAt(frame, Project(StarChest()));
    // The test bean is orange (1, 0.55, 0.1); banded light keeps the hue on every side.
    EXPECT_GT(body.x, 0.55f);
    EXPECT_NEAR(body.y / body.x, 0.55f, 0.12f) << body.x << " " << body.y << " " << body.z;
    EXPECT_LT(body.z / body.x, 0.3f) << body.x << " " << body.y << " " << body.z;
}

TEST_F(Sample3dRender, FogFadesTheFarPillarTowardsTheFogColour) {
    glm::vec3 nearCenter = Find(Sample3d::NEAR_PILLAR).GetTransform().Position();
    glm::vec3 farCenter = Find(Sample3d::FAR_PILLAR).GetTransform().Position();
    engine::Image fogged = Capture("fog");
    glm::vec3 nearColor = PixelAt(fogged, Project(nearCenter));
    glm::vec3 farColor = PixelAt(fogged, Project(farCenter));

    engine::RenderSettings::Current().SetFogEnabled(false);
    engine::Image clear = Capture("nofog");
    glm::vec3 farClear = PixelAt(clear, Project(farCenter));

    glm::vec3 fog = Rgb(Sample3d::FOG);
    // Without fog both pillars show their own pale colour; with it the far one is mostly fog, darker than
    // near.
    EXPECT_LT(Distance(farClear, nearColor), 0.15f);
    EXPECT_LT(Distance(farColor, fog), 0.5f * Distance(nearColor, fog));
    EXPECT_LT(Luminance(farColor), Luminance(nearColor) - 0.15f);
}

TEST_F(Sample3dRender, StarHasADarkOutlineAtItsSilhouette) {
    // Walk in from the left, level with the chest, until the body colour starts.
    auto darkRunBeforeBody = [](const engine::Image& frame, glm::vec2 chest) {
        int dark = 0;
        for (float x = chest.x - 80.0f; x <= chest.x; x += 1.0f) {
            glm::vec3 c = PixelAt(frame, glm::vec2(x, chest.y));
            bool orange = c.x > 0.55f && c.y / c.x > 0.35f && c.y / c.x < 0.75f && c.z / c.x < 0.35f;
            if (orange) {
                return dark;
            }
            dark = Luminance(c) < 0.25f ? dark + 1 : 0;
        }
        return -1; // never reached the body
    };
    glm::vec2 chest = Project(StarChest());
    engine::Image outlined = Capture("outline");
    int withOutline = darkRunBeforeBody(outlined, chest);
    EXPECT_GE(withOutline, 2) << "dark pixels just outside the body";

    auto* body = Find(Sample3d::STAR).GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    body->GetMaterial().SetFloat("_OtlWidth", 0.0f);
    engine::Image plain = Capture("no-outline");
    EXPECT_EQ(darkRunBeforeBody(plain, Project(StarChest())), 0) << "without a width there is no outline";
}

TEST_F(Sample3dRender, CharactersMoveFromFrameToFrame) {
    engine::Image before = Capture("before");
    RunFrames(30);
    engine::Image after = Capture("after");
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    size_t changed = 0;
    for (size_t i = 0; i < before.rgba.size(); i += 4) {
        int d = std::abs(before.rgba[i] - after.rgba[i]) + std::abs(before.rgba[i + 1] - after.rgba[i + 1]) +
                std::abs(before.rgba[i + 2] - after.rgba[i + 2]);
        changed += d > 30 ? 1 : 0;
    }
    // The runners cover a few thousand pixels; idling moves the row's heads a little.
    EXPECT_GT(changed, 2000u);
}

} // namespace
} // namespace render_tests
