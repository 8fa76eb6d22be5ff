// The match camera's framing by screen aspect, with the factor unclamped on both sides.
#include "game/match/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <random>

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

// What the match camera's reach leaves out must really be out of every picture it takes: framed for any
// screen it supports, and on its way to the winner anywhere on the ground. Points seen by random such poses
// are all within reach; points behind the camera, far below the platform or high above the horizon are not.
TEST(CameraControllerTest, ReachCoversEveryPoseOfTheMatchCamera) {
    testing_support::TestWorld world{"reach"};
    auto& object = engine::GameObject::Create("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetAspect(9.0f / 16.0f);
    camera.SetFarClip(220.0f);
    object.GetTransform().SetEulerAngles(glm::vec3(45.0f, 0.0f, 0.0f));
    auto& framing = object.AddComponent<CameraController>();
    framing.cameraStart = glm::vec3(0.0f, 12.07f, -11.39f);
    framing.cameraEnd = glm::vec3(0.0f, 17.79f, -17.11f);
    framing.fovStart = framing.fovEnd = 42.0f;
    const engine::Bounds ground{glm::vec3(-2.75f, 0.0f, -2.2f), glm::vec3(2.75f, 0.35f, 3.35f)};
    const CameraController::Sight sight = framing.Reach(ground);
    ASSERT_FALSE(sight.everything);
    EXPECT_GT(sight.spacing, 0.0f);

    std::mt19937 random(7);
    auto uniform = [&random](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    int seen = 0;
    for (int pose = 0; pose < 400; ++pose) {
        // A framing, then somewhere on the closing move (its turn runs ahead of its move: any pitch between).
        const float aspect = uniform(CameraController::MIN_ASPECT, CameraController::MAX_ASPECT);
        const glm::vec3 framed = framing.cameraStart + CameraController::Elevation(aspect) *
                                                           (framing.cameraEnd - framing.cameraStart);
        const glm::vec3 winner(uniform(ground.min.x, ground.max.x), uniform(ground.min.y, ground.max.y),
                               uniform(ground.min.z, ground.max.z));
        const bool closing = pose % 2 == 1;
        const float s = closing ? uniform(0.0f, 1.0f) : 0.0f;
        const float pitch = closing ? uniform(CameraController::WINNER_PITCH, 45.0f) : 45.0f;
        const glm::vec3 eye = framed + s * (winner + CameraController::WINNER_OFFSET - framed);
        const glm::quat turn = glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
        const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
        const glm::vec3 up = turn * glm::vec3(0, 1, 0);
        const float tanHalf = std::tan(glm::radians(21.0f));
        for (int k = 0; k < 20; ++k) {
            // A point inside this pose's picture, near or far.
            const float depth = uniform(0.5f, 200.0f);
            const glm::vec3 p = eye + depth * (forward + uniform(-1, 1) * tanHalf * up +
                                               uniform(-1, 1) * tanHalf * aspect * glm::vec3(1, 0, 0));
            ASSERT_TRUE(sight.MightSee(p, 0.0f))
                << "pose " << pose << " point " << p.x << ", " << p.y << ", " << p.z;
            ++seen;
        }
    }
    EXPECT_EQ(seen, 8000);
    const glm::vec3 never[] = {{0, 5, -40}, {0, -60, 0}, {0, -60, 5}, {0, 60, 60}, {80, 0, 5}, {0, 0, 400}};
    for (const glm::vec3& p : never) {
        EXPECT_FALSE(sight.MightSee(p, 1.0f)) << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_TRUE(sight.MightSee(glm::vec3(0, -60, 0), 80.0f)) << "a sphere that big reaches into the picture";

    // A camera turned sideways is not one the reach can follow: it sees everything.
    object.GetTransform().SetEulerAngles(glm::vec3(45.0f, 30.0f, 0.0f));
    EXPECT_TRUE(framing.Reach(ground).MightSee(glm::vec3(0, 5, -40), 0.0f));
}
