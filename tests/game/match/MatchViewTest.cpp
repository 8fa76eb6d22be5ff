// What the scenery leaves out for the match camera could never have shown: every triangle gone lies outside
// the picture of every pose the camera takes (framed for any screen, on its way to a winner anywhere on the
// platform), or has no line and faces away from all of them; every triangle taken out of the outline pass
// faces all of them. Checked on the real scenery of every theme against random poses, not the ones the cut
// itself sampled.
#include "game/match/MatchView.h"

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/content/ThemeObject.h"
#include "game/match/CameraController.h"
#include "tests/game/match/MatchFixture.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace match_tests {
namespace {

using Triangle = std::array<uint32_t, 3>;

struct Pose {
    glm::vec3 eye;
    glm::vec3 forward, up, right;
    float tanHalfHeight, tanHalfWidth;
};

std::vector<Pose> RandomPoses(const game::CameraController& framing, const engine::Bounds& ground,
                              int count) {
    std::mt19937 random(11);
    auto uniform = [&random](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) {
        const float aspect = uniform(game::CameraController::MIN_ASPECT, game::CameraController::MAX_ASPECT);
        const glm::vec3 framed = framing.cameraStart + game::CameraController::Elevation(aspect) *
                                                           (framing.cameraEnd - framing.cameraStart);
        const glm::vec3 winner(uniform(ground.min.x, ground.max.x), uniform(ground.min.y, ground.max.y),
                               uniform(ground.min.z, ground.max.z));
        // Every tenth pose framed, the rest on the closing move (the extremes included now and then).
        const float s = i % 10 == 0 ? 0.0f : (i % 10 == 1 ? 1.0f : uniform(0.0f, 1.0f));
        const float pitch = i % 10 == 1 ? game::CameraController::WINNER_PITCH
                                        : uniform(game::CameraController::WINNER_PITCH, 45.0f);
        const glm::quat turn = glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
        const float tanHalf = std::tan(glm::radians(framing.fovStart * 0.5f));
        poses.push_back({framed + s * (winner + game::CameraController::WINNER_OFFSET - framed),
                         turn * glm::vec3(0, 0, 1), turn * glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), tanHalf,
                         tanHalf * aspect});
    }
    return poses;
}

// Whether one plane of the pose's picture has all three corners outside it (then the triangle is not shown).
bool OutsidePicture(const Pose& pose, const std::array<glm::vec3, 3>& corners) {
    auto allOutside = [&](auto&& outside) {
        return outside(corners[0]) && outside(corners[1]) && outside(corners[2]);
    };
    auto local = [&pose](const glm::vec3& p) {
        const glm::vec3 v = p - pose.eye;
        return glm::vec3(glm::dot(v, pose.right), glm::dot(v, pose.up), glm::dot(v, pose.forward));
    };
    return allOutside([&](const glm::vec3& p) { return local(p).z < 0.3f; }) ||
           allOutside([&](const glm::vec3& p) { return local(p).z > 220.0f; }) ||
           allOutside([&](const glm::vec3& p) { return local(p).x > pose.tanHalfWidth * local(p).z; }) ||
           allOutside([&](const glm::vec3& p) { return -local(p).x > pose.tanHalfWidth * local(p).z; }) ||
           allOutside([&](const glm::vec3& p) { return local(p).y > pose.tanHalfHeight * local(p).z; }) ||
           allOutside([&](const glm::vec3& p) { return -local(p).y > pose.tanHalfHeight * local(p).z; });
}

class MatchViewTest : public MatchFixture {};

TEST_F(MatchViewTest, WhatTheSceneryLeavesOutNoPoseOfTheCameraCouldShow) {
    ASSERT_NE(stage.cameraController.Get(), nullptr);
    const game::CameraController& framing = *stage.cameraController;
    const engine::Bounds ground = game::MatchView::WinnerGround(1);
    ASSERT_FALSE(ground.Empty());
    const std::vector<Pose> poses = RandomPoses(framing, ground, 500);
    for (int number = 0; number < 3; ++number) {
        const auto theme = game::ThemeObject::Load(number);
        ASSERT_TRUE(theme.has_value());
        auto model = engine::Model::Load(theme->inGameEnvironment);
        ASSERT_NE(model, nullptr) << theme->inGameEnvironment;
        engine::GameObject* scenery = nullptr;
        engine::SkinnedMeshRenderer* combined = nullptr;
        {
            engine::World::BuildScope scope(world.World());
            scenery = &model->Instantiate();
            combined = engine::MeshCombiner::Combine(*scenery, engine::MeshCombiner::Below(*scenery));
        }
        ASSERT_NE(combined, nullptr);
        engine::Mesh& mesh = *combined->GetMesh();
        engine::Mesh whole;
        whole.Positions = mesh.Positions;
        whole.Indices = mesh.Indices;
        whole.SubMeshes = mesh.SubMeshes;
        const std::vector<bool> moving = game::MatchView::AnimatedJoints(*scenery, *combined);
        const glm::mat4 toWorld = scenery->GetTransform().LocalToWorld();
        game::MatchView::Fit(mesh, *combined, toWorld, framing, moving, true, theme->name);

        auto triangles = [](const engine::Mesh& m, bool linedOnly) {
            std::multiset<Triangle> out;
            const engine::SubMesh sub = m.GetSubMesh(0);
            const uint32_t end =
                linedOnly ? std::min(sub.indexStart + sub.outlineCount, sub.indexStart + sub.indexCount)
                          : sub.indexStart + sub.indexCount;
            for (uint32_t i = sub.indexStart; i < end; i += 3) {
                out.insert({m.Indices[i], m.Indices[i + 1], m.Indices[i + 2]});
            }
            return out;
        };
        ASSERT_EQ(whole.SubMeshCount(), 1u) << theme->name << ": the scenery bakes into one sub-mesh";
        const auto before = triangles(whole, false);
        const auto after = triangles(mesh, false);
        const auto linedBefore = triangles(whole, true);
        const auto linedAfter = triangles(mesh, true);
        EXPECT_LT(after.size(), before.size()) << theme->name << ": something is left out";
        auto inWorld = [&](uint32_t v) { return glm::vec3(toWorld * glm::vec4(whole.Positions[v], 1.0f)); };
        size_t gone = 0;
        size_t unlined = 0;
        for (const Triangle& t : before) {
            const std::array<glm::vec3, 3> corners{inWorld(t[0]), inWorld(t[1]), inWorld(t[2])};
            const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            const bool lined = linedBefore.count(t) > 0;
            if (after.count(t) == 0) {
                ++gone;
                for (const Pose& pose : poses) {
                    const bool away = glm::dot(normal, pose.eye - corners[0]) < 0.0f;
                    ASSERT_TRUE(OutsidePicture(pose, corners) || (away && !lined))
                        << theme->name << ": a left-out triangle shows from (" << pose.eye.x << ", "
                        << pose.eye.y << ", " << pose.eye.z << ")";
                }
            } else if (lined && linedAfter.count(t) == 0) {
                ++unlined;
                for (const Pose& pose : poses) {
                    ASSERT_GT(glm::dot(normal, pose.eye - corners[0]), 0.0f)
                        << theme->name << ": a triangle out of the outline pass turns away";
                }
            }
        }
        EXPECT_GT(gone, 0u) << theme->name;
        EXPECT_EQ(gone + after.size(), before.size()) << theme->name << ": nothing else changed";
        (void)unlined;
    }
}

} // namespace
} // namespace match_tests
