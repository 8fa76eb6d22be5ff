// Camera maths: world to screen and back, the aspect of the frame, and picking rays.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Checks the camera's projection, its inverse and its aspect against one fixed setup: a 1080 by
// 1920 frame and a camera at (0, 1.5, -3.5), pitched 20 degrees, with a 60 degree field of view.
// The world is a member, so it exists before SetUp creates the camera object in it. SetUp sets the
// static screen size before each test, and the expected pixel values depend on it.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        auto& object = engine::GameObject::Create("Main Camera");
        object.GetTransform().SetPosition(glm::vec3(0.0f, 1.5f, -3.5f));
        object.GetTransform().SetEulerAngles(glm::vec3(20.0f, 0.0f, 0.0f));
        camera = &object.AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);
    }
    testing_support::TestWorld world{"camera"};
    engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, ThePointAheadIsInTheMiddleAndPlusXIsOnTheRight) {
    const engine::Transform& t = camera->GetTransform();
    glm::vec3 ahead = t.Position() + t.Forward() * 5.0f;
    glm::vec3 screen = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, 540.0f, 0.01f);
    EXPECT_NEAR(screen.y, 960.0f, 0.01f);
    // The z of a screen point is the distance along the view direction, here the 5 units stepped
    // forward, and not a 0 to 1 depth value.
    EXPECT_NEAR(screen.z, 5.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t.Right()).x, 540.0f);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t.Up()).y, 960.0f);
    EXPECT_LT(camera->WorldToScreenPoint(t.Position() - t.Forward()).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldPointsTheyCameFrom) {
    const glm::vec3 points[] = {{0.3f, 0.2f, 1.0f}, {-2.0f, 0.0f, 6.0f}, {1.0f, 2.5f, 0.0f}};
    for (const glm::vec3& p : points) {
        glm::vec3 screen = camera->WorldToScreenPoint(p);
        glm::vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_LT(glm::distance(back, p), 1e-3f);
        engine::Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        glm::vec3 toPoint = glm::normalize(p - ray.origin);
        // A dot product above 0.99999 between unit vectors allows about a quarter of a degree.
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.99999f) << "the pick ray passes through the point";
    }
}

TEST_F(CameraTest, TheAspectFollowsTheFrameUnlessSet) {
    // Width over height: 1080 / 1920 is 0.5625, and 1440 / 1920 below is 0.75.
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5625f);
    engine::Screen::SetSize(1440, 1920);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.75f);
    camera->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.75f);
    // The size is static state that outlives this test, so the usual frame is put back.
    engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(engine::Camera::Main(), camera);
}

} // namespace
