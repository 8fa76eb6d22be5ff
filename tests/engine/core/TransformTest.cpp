// Transform maths: parent/child composition, Euler round trips, look-at, world setters under a parent.
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Transform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(TransformTest, ChildComposesParentTranslationRotationAndScale) {
    testing_support::TestWorld world("transform");
    GameObject& parent = GameObject::Create("P");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = parent.CreateChild("C");
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
    ExpectNear(child.GetTransform().Position(), {3, 0, 0});
    // The world setter works back through the parent: (1,4,0) less the parent's (1,0,0) is
    // (0,4,0), undoing the yaw leaves Y alone, and dividing by scale 2 gives (0,2,0).
    child.GetTransform().SetPosition({1, 4, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
    // The child has no rotation of its own, so this is the parent's yaw alone, and the scale must
    // not lengthen it.
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    parent.GetTransform().SetLocalPosition({0, 0, 0}); // moving the parent moves the child
    // The local (0,2,0) is what stays fixed, so under a parent at the origin it lands at 2 * 2 = 4
    // up.
    ExpectNear(child.GetTransform().Position(), {0, 4, 0});
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 180, 0}, {10, 20, 30}, {300, 45, 10}, {0, 270, 0}};
    for (const auto& euler : cases) {
        glm::vec3 back = Transform::ToEuler(Transform::FromEuler(euler));
        glm::quat a = Transform::FromEuler(euler), b = Transform::FromEuler(back);
        // Different angles can name one rotation, so rotations are compared. A quaternion and its
        // negative also turn alike, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << euler.x << "," << euler.y << "," << euler.z;
    }
    // The loop would accept (180,0,180), which is the same half turn; here the angles themselves
    // must come back.
    ExpectNear(Transform::ToEuler(Transform::FromEuler({0, 180, 0})), {0, 180, 0}, 1e-3f);
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    testing_support::TestWorld world("transform-lookat");
    GameObject& go = GameObject::Create("A");
    go.GetTransform().SetPosition({0, 1, 0});
    // The argument is a point, not a direction: seen from (0,1,0) it lies 5 along -Z.
    go.GetTransform().LookAt({0, 1, -5});
    ExpectNear(go.GetTransform().Forward(), {0, 0, -1});
    go.GetTransform().LookAt({3, 1, 0});
    ExpectNear(go.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(go.GetTransform().Up(), {0, 1, 0});
}
