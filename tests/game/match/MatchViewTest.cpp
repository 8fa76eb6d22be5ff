// What the scenery leaves out for the match camera could never have shown: every triangle gone lies outside
// the picture of every pose the camera takes (framed for any screen, on its way to a winner anywhere on the
// platform), or has no line and faces away from all of them, or lies behind the kept faces from every pose
// (each of its sample points, pushed as far as its line may push it, outside the picture or behind a kept
// face that pose sees from the front); every triangle taken out of the outline pass faces all of them.
// Checked on the real scenery of every theme against random poses, not the ones the cut itself sampled.
#include "game/match/MatchView.h"

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/content/ThemeObject.h"
#include "game/match/CameraController.h"
#include "tests/game/match/MatchFixture.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>

namespace match_tests {
namespace {

using Triangle = std::array<uint32_t, 3>;

struct Pose {
    glm::vec3 eye;
    glm::vec3 forward, up, right;
    float tanHalfHeight, tanHalfWidth;
};

std::vector<Pose> RandomPoses(const game::CameraController& framing, const engine::Bounds& ground, int count,
                              unsigned seed = 11) {
    std::mt19937 random(seed);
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

bool OutsidePicture(const Pose& pose, const glm::vec3& p) {
    return OutsidePicture(pose, std::array<glm::vec3, 3>{p, p, p});
}

// Whether the segment from `eye` to `p` passes through triangle (a, b, c) before it gets to `p`.
bool Blocks(const glm::vec3& eye, const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
            const glm::vec3& c) {
    const glm::vec3 dir = p - eye;
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 q = glm::cross(dir, e2);
    const float det = glm::dot(e1, q);
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    const glm::vec3 s = eye - a;
    const float u = glm::dot(s, q) / det;
    const glm::vec3 r = glm::cross(s, e1);
    const float v = glm::dot(dir, r) / det;
    const float t = glm::dot(e2, r) / det;
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f && t > 0.0f && t < 0.999f;
}

class MatchViewTest : public MatchFixture {};

TEST_F(MatchViewTest, WhatTheSceneryLeavesOutNoPoseOfTheCameraCouldShow) {
    ASSERT_NE(stage.cameraController.Get(), nullptr);
    const game::CameraController& framing = *stage.cameraController;
    const engine::Bounds ground = game::MatchView::WinnerGround(1);
    ASSERT_FALSE(ground.Empty());
    const std::vector<Pose> poses = RandomPoses(framing, ground, 500);
    // Fewer for the hidden triangles, each of whose points is traced to the kept faces.
    const std::vector<Pose> hidingPoses = RandomPoses(framing, ground, 40, 23);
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
        game::MatchView::Fit(mesh, *combined, toWorld, framing, moving, true, true, theme->name);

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
        // The kept faces big enough to hide something, on parts that stay put, and how far a line may push.
        std::vector<std::array<glm::vec3, 3>> screens;
        for (const Triangle& t : after) {
            const std::array<glm::vec3, 3> c{inWorld(t[0]), inWorld(t[1]), inWorld(t[2])};
            const bool still = std::none_of(t.begin(), t.end(), [&](uint32_t v) {
                return mesh.Joints[v][0] < moving.size() && moving[mesh.Joints[v][0]];
            });
            if (still && glm::length(glm::cross(c[1] - c[0], c[2] - c[0])) > 2.0f) {
                screens.push_back(c);
            }
        }
        float widest = 0.0f;
        for (size_t m = 0; m < combined->MaterialCount(); ++m) {
            widest = std::max(widest, combined->SharedMaterial(m)->GetFloat("_OtlWidth"));
        }
        float weight = 0.0f;
        for (const glm::vec3& n : mesh.OutlineNormals) {
            weight = std::max(weight, glm::length(n));
        }
        auto hiddenFrom = [&](const Pose& pose, const std::array<glm::vec3, 3>& corners, bool lined) {
            // The line's push (pixels of a 1920-pixel-tall frame, 2.5 a unit of width) as a share of
            // distance.
            const float push = lined ? widest * weight * 2.5f * pose.tanHalfHeight / 960.0f : 0.0f;
            std::vector<glm::vec3> points;
            const glm::vec3 centre = (corners[0] + corners[1] + corners[2]) / 3.0f;
            points.push_back(centre);
            for (int k = 0; k < 3; ++k) {
                points.push_back(glm::mix(corners[k], centre, 0.01f));
                points.push_back(0.5f * (corners[k] + corners[(k + 1) % 3]));
            }
            for (int k = 0; k < 3 && lined; ++k) {
                const float d = push * glm::distance(pose.eye, corners[k]);
                for (const glm::vec3& side : {pose.right, -pose.right, pose.up, -pose.up}) {
                    points.push_back(corners[k] + d * side);
                }
            }
            return std::all_of(points.begin(), points.end(), [&](const glm::vec3& p) {
                return OutsidePicture(pose, p) ||
                       std::any_of(screens.begin(), screens.end(), [&](const auto& s) {
                           const glm::vec3 n = glm::cross(s[1] - s[0], s[2] - s[0]);
                           return glm::dot(n, pose.eye - s[0]) > 0.0f &&
                                  Blocks(pose.eye, p, s[0], s[1], s[2]);
                       });
            });
        };
        size_t gone = 0;
        size_t unlined = 0;
        size_t hidden = 0;
        for (const Triangle& t : before) {
            const std::array<glm::vec3, 3> corners{inWorld(t[0]), inWorld(t[1]), inWorld(t[2])};
            const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            const bool lined = linedBefore.count(t) > 0;
            if (after.count(t) == 0) {
                ++gone;
                const bool neverInView = std::all_of(poses.begin(), poses.end(), [&](const Pose& pose) {
                    const bool away = glm::dot(normal, pose.eye - corners[0]) < 0.0f;
                    return OutsidePicture(pose, corners) || (away && !lined);
                });
                if (neverInView) {
                    continue;
                }
                ++hidden;
                for (const Pose& pose : hidingPoses) {
                    ASSERT_TRUE(hiddenFrom(pose, corners, lined))
                        << theme->name << ": a left-out triangle shows from (" << pose.eye.x << ", "
                        << pose.eye.y << ", " << pose.eye.z << "), at (" << corners[0].x << ", "
                        << corners[0].y << ", " << corners[0].z << ")";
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
        if (theme->name != "Space") {
            EXPECT_GT(hidden, 0u) << theme->name << ": the floor's and the sea's undersides are hidden";
        }
        EXPECT_EQ(gone + after.size(), before.size()) << theme->name << ": nothing else changed";
        (void)unlined;
    }
}

// A match builds the same scenery for the same camera each time, and its cut is kept: the next build gets the
// same triangles without the work, and only when everything the cut read is the same.
TEST_F(MatchViewTest, ACutIsReusedOnlyForTheSameMeshAndCamera) {
    ASSERT_NE(stage.cameraController.Get(), nullptr);
    const game::CameraController& framing = *stage.cameraController;
    auto model = engine::Model::Load("Environments/Factory");
    ASSERT_NE(model, nullptr);
    auto build = [&]() {
        engine::World::BuildScope scope(world.World());
        engine::GameObject& scenery = model->Instantiate();
        return std::make_pair(&scenery,
                              engine::MeshCombiner::Combine(scenery, engine::MeshCombiner::Below(scenery)));
    };
    auto [firstScenery, first] = build();
    auto [secondScenery, second] = build();
    auto [thirdScenery, third] = build();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    const size_t whole = third->GetMesh()->TriangleCount();
    const glm::mat4 toWorld = firstScenery->GetTransform().LocalToWorld();
    const std::vector<bool> moving = game::MatchView::AnimatedJoints(*firstScenery, *first);
    game::MatchView::Fit(*first->GetMesh(), *first, toWorld, framing, moving, true, true, "first");
    game::MatchView::Fit(*second->GetMesh(), *second, toWorld, framing, moving, true, true, "second");
    EXPECT_LT(first->GetMesh()->TriangleCount(), whole);
    EXPECT_EQ(second->GetMesh()->Indices, first->GetMesh()->Indices);
    ASSERT_EQ(second->GetMesh()->SubMeshCount(), first->GetMesh()->SubMeshCount());
    EXPECT_EQ(second->GetMesh()->GetSubMesh(0).outlineCount, first->GetMesh()->GetSubMesh(0).outlineCount);
    // Everything moving: nothing may be judged, whatever was cut before.
    game::MatchView::Fit(*third->GetMesh(), *third, toWorld, framing,
                         std::vector<bool>(third->BoneCount(), true), true, true, "third");
    EXPECT_EQ(third->GetMesh()->TriangleCount(), whole);
}

} // namespace
} // namespace match_tests
