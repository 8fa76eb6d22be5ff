// The framing fit, checked through the engine's own camera: whatever the shape, the view and the lens, every
// point lands inside the margin, the outermost ones sit equally far from opposite edges, and on the axis that
// limits the fit they touch the margin (the subject is as large as it may be).
#include "tools/icons/IconFraming.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"
#include "tools/icons/IconStage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using icons::IconFraming;

std::vector<glm::vec3> Box(glm::vec3 center, glm::vec3 size) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 8; ++i) {
        points.push_back(center + size * glm::vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                                   (i & 4) ? 0.5f : -0.5f));
    }
    return points;
}

// A lopsided cloud: a body with an arm sticking out to one side and an ear up high, as characters have.
std::vector<glm::vec3> Lopsided() {
    std::vector<glm::vec3> points = Box(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.6f, 1.0f, 0.5f));
    points.push_back(glm::vec3(0.75f, 0.55f, 0.1f));
    points.push_back(glm::vec3(-0.2f, 1.3f, -0.05f));
    points.push_back(glm::vec3(0.1f, 0.0f, 0.45f)); // a foot in front, nearer the camera than the rest
    return points;
}

struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    glm::quat rotation;
    float fov;
    float aspect;
    float margin;
};

TEST(IconFraming, FitsEveryShapeCentredAndAsLargeAsTheMarginAllows) {
    testing_support::TestWorld world("icons");
    engine::GameObject& object = engine::GameObject::Create("Camera");
    auto& camera = object.AddComponent<engine::Camera>();

    const Case cases[] = {
        {"tall", Box(glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.3f, 1.2f, 0.3f)),
         icons::IconStage::ViewRotation(icons::IconKind::Character), 24.0f, 1.0f, 0.07f},
        {"wide", Box(glm::vec3(0.2f, 0.1f, 0.0f), glm::vec3(1.4f, 0.2f, 0.6f)),
         icons::IconStage::ViewRotation(icons::IconKind::Hat), 24.0f, 1.0f, 0.06f},
        {"lopsided", Lopsided(), icons::IconStage::ViewRotation(icons::IconKind::Character), 24.0f, 1.0f,
         0.07f},
        {"far from the origin, wide lens, wide frame", Box(glm::vec3(40.0f, -12.0f, 7.0f), glm::vec3(1.0f)),
         engine::Transform::FromEuler(glm::vec3(35.0f, 60.0f, 10.0f)), 70.0f, 1.6f, 0.1f},
        {"lopsided, wide lens", Lopsided(), engine::Transform::FromEuler(glm::vec3(-15.0f, 200.0f, 0.0f)),
         90.0f, 0.75f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shot = IconFraming::Fit(c.points, c.rotation, c.fov, c.aspect, c.margin);
        ASSERT_TRUE(shot.has_value());
        object.GetTransform().SetPosition(shot->position);
        object.GetTransform().SetRotation(c.rotation);
        camera.SetFieldOfView(c.fov);
        camera.SetAspect(c.aspect);
        camera.SetNearClip(shot->nearClip);
        camera.SetFarClip(shot->farClip);

        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec3& p : c.points) {
            glm::vec3 v = camera.WorldToViewportPoint(p);
            EXPECT_GT(v.z, shot->nearClip) << "behind the near plane";
            EXPECT_LT(v.z, shot->farClip) << "beyond the far plane";
            low = glm::min(low, glm::vec2(v));
            high = glm::max(high, glm::vec2(v));
        }
        const float eps = 1e-3f;
        EXPECT_GE(std::min(low.x, low.y), c.margin - eps);
        EXPECT_LE(std::max(high.x, high.y), 1.0f - c.margin + eps);
        EXPECT_NEAR(low.x, 1.0f - high.x, eps) << "not centred across";
        EXPECT_NEAR(low.y, 1.0f - high.y, eps) << "not centred up and down";
        float limiting = std::min(low.x, low.y);
        EXPECT_NEAR(limiting, c.margin, eps) << "smaller than it may be";
    }
}

TEST(IconFraming, RefusesWhatCannotBeFramed) {
    const std::vector<glm::vec3> none;
    const std::vector<glm::vec3> one{glm::vec3(1.0f, 2.0f, 3.0f)};
    const std::vector<glm::vec3> box = Box(glm::vec3(0.0f), glm::vec3(1.0f));
    const glm::quat view(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(IconFraming::Fit(none, view, 24.0f, 1.0f, 0.05f));
    EXPECT_FALSE(IconFraming::Fit(one, view, 24.0f, 1.0f, 0.05f));
    EXPECT_FALSE(IconFraming::Fit(box, view, 24.0f, 1.0f, 0.5f)) << "a margin that leaves no room";
    EXPECT_FALSE(IconFraming::Fit(box, view, 0.0f, 1.0f, 0.05f));
    EXPECT_TRUE(IconFraming::Fit(box, view, 24.0f, 1.0f, 0.05f));
}

} // namespace
