// What a mesh tells the renderer about its streams, so a draw picks the cheapest program that draws it
// unchanged: how many joints a vertex follows at most (a rigid skin, two, four) and whether it glows.
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Mesh;

// Builds a mesh with one vertex per entry of `weights`, spaced along x. Each vertex names the same
// four joints 0 to 3, so the weights alone decide how many are followed, and positions, joints and
// weights have equal length.
std::shared_ptr<Mesh> Skinned(const std::vector<glm::vec4>& weights) {
    auto mesh = std::make_shared<Mesh>();
    for (size_t i = 0; i < weights.size(); ++i) {
        mesh->Positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        mesh->Joints.emplace_back(0, 1, 2, 3);
    }
    mesh->Weights = weights;
    // One triangle with no area, on vertex 0 alone, stays within range even when a case passes a
    // single weight.
    mesh->Indices = {0, 0, 0};
    mesh->MarkChanged();
    return mesh;
}

TEST(MeshTraits, SkinInfluencesCountTheJointsAVertexReallyFollows) {
    struct Case {
        const char* name;
        std::vector<glm::vec4> weights;
        int influences;
    };
    // The answers step 1, 2, 4, so three joints count as 4, and the neediest vertex decides for
    // the whole mesh. 1 is kept for meshes where each vertex gives one joint its full weight: a
    // lone 0.75, or no weight at all, already gives 2.
    const Case cases[] = {
        {"one joint, weight 1, in any slot", {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1},
        {"a vertex between two joints", {{1, 0, 0, 0}, {0.5f, 0, 0.5f, 0}}, 2},
        {"one joint with less than all of the weight", {{1, 0, 0, 0}, {0, 0.75f, 0, 0}}, 2},
        {"a vertex that follows none", {{1, 0, 0, 0}, {0, 0, 0, 0}}, 2},
        {"three joints", {{0.5f, 0.25f, 0.25f, 0}, {1, 0, 0, 0}}, 4},
        {"four joints", {{0.25f, 0.25f, 0.25f, 0.25f}}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Skinned(c.weights)->SkinInfluences(), c.influences) << c.name;
    }

    Mesh plain;
    plain.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain.Indices = {0, 1, 2};
    plain.MarkChanged();
    EXPECT_EQ(plain.SkinInfluences(), 0) << "not skinned";
    // Three joint entries cover the three vertices while Weights stays empty, so the count must
    // stay 0.
    plain.Joints.assign(3, glm::u16vec4(0));
    plain.MarkChanged();
    EXPECT_EQ(plain.SkinInfluences(), 0) << "joints without weights are no skin to draw";
}

TEST(MeshTraits, TraitsFollowTheStreamsWhenTheyChange) {
    auto mesh = Skinned({{1, 0, 0, 0}, {1, 0, 0, 0}});
    EXPECT_EQ(mesh->SkinInfluences(), 1);
    EXPECT_FALSE(mesh->HasEmission()) << "no stream";
    // Vertex 1 now splits evenly between joints 0 and 1, which lifts the whole mesh from 1 to 2
    // once MarkChanged has been called.
    mesh->Weights[1] = glm::vec4(0.5f, 0.5f, 0.0f, 0.0f);
    mesh->Emissions.assign(2, glm::vec4(0.0f));
    mesh->MarkChanged();
    EXPECT_EQ(mesh->SkinInfluences(), 2);
    EXPECT_FALSE(mesh->HasEmission()) << "a stream of black is no glow";
    // A single channel on a single vertex is enough to count as glow.
    mesh->Emissions[1] = glm::vec4(0.0f, 0.0f, 0.25f, 0.0f);
    mesh->MarkChanged();
    EXPECT_TRUE(mesh->HasEmission());
    mesh->Emissions.resize(1);
    mesh->MarkChanged();
    EXPECT_FALSE(mesh->HasEmission()) << "a stream that does not cover every vertex is not drawn";
}

// Three boxes with transforms of their own become one skinned mesh. Each part turns into a joint
// that holds the full weight of its vertices, so the result can use the one-joint path however
// many parts went in.
TEST(MeshTraits, CombinedRigidPartsMakeARigidSkin) {
    testing_support::TestWorld world("traits");
    engine::GameObject& host = engine::GameObject::Create("Host");
    std::vector<engine::MeshRenderer*> parts;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& part = host.CreateChild("Part" + std::to_string(i));
        part.GetTransform().SetLocalPosition(glm::vec3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
        auto& renderer = part.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(Mesh::Box(glm::vec3(1.0f)));
        renderer.SetSharedMaterial(engine::Material::Create("Toon"));
        parts.push_back(&renderer);
    }
    engine::SkinnedMeshRenderer* combined = engine::MeshCombiner::Combine(host, parts);
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->GetMesh()->SkinInfluences(), 1) << "each part follows its own joint alone";
}

} // namespace
