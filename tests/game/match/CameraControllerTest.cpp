// The match camera's framing by screen aspect, with the factor unclamped on both sides.
#include "game/match/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::CameraController;

TEST(CameraControllerTest, BlendsPositionAndFieldOfViewByAspect) {
    testing_support::TestWorld world{"camera"};
    struct Case {
        const char* screen;
        float aspect;
        float t;
    };
    const Case cases[] = {{"9:16", 9.0f / 16.0f, -0.046875f},
                          {"9:19.5", 9.0f / 19.5f, 1.5f - 2.75f * 9.0f / 19.5f},
                          {"3:4", 0.75f, -0.5625f}};
    for (const Case& c : cases) {
        auto& object = engine::GameObject::Create(c.screen);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetAspect(c.aspect);
        auto& framing = object.AddComponent<CameraController>(); // frames itself on creation
        EXPECT_FLOAT_EQ(framing.cameraElevation, c.t) << c.screen;
        EXPECT_FLOAT_EQ(framing.aspectRatio, c.aspect) << c.screen;
        const glm::vec3 expected = framing.cameraStart + c.t * (framing.cameraEnd - framing.cameraStart);
        EXPECT_NEAR(glm::distance(object.GetTransform().Position(), expected), 0.0f, 1e-4f) << c.screen;
        EXPECT_NEAR(camera.FieldOfView(), framing.fovStart + c.t * (framing.fovEnd - framing.fovStart), 1e-4f)
            << c.screen;
    }
    // 9:16 stands a little beyond the start, away from the end; a taller phone moves toward the end.
    EXPECT_LT(cases[0].t, 0.0f);
    EXPECT_GT(cases[1].t, 0.2f);
    EXPECT_LT(CameraController::Elevation(0.75f), CameraController::Elevation(0.5625f));
}
