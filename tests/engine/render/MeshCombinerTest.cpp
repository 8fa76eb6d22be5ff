// MeshCombiner folds many renderers into one skinned draw. What must survive the fold: each part's own
// colour where it is tinted live (the joint tint replaces the material colour exactly), and each part's
// visibility (a part whose object is switched off draws nothing, and nothing at all draws once all are off).
#include "engine/render/MeshCombiner.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshCombiner;

std::shared_ptr<Material> Toon(glm::vec4 color, float outline) {
    auto material = Material::Create("Toon");
    material->SetColor(color);
    material->SetFloat("_OtlWidth", outline);
    return material;
}

class MeshCombinerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &GameObject::Create("Host");
        const glm::vec4 colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.2f, 0.4f, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            GameObject& part = host->CreateChild("Part" + std::to_string(i));
            part.GetTransform().SetLocalPosition(glm::vec3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
            auto& renderer = part.AddComponent<engine::MeshRenderer>();
            renderer.SetMesh(engine::Mesh::Box(glm::vec3(1.0f)));
            renderer.SetSharedMaterial(Toon(colors[i], i == 2 ? 0.0f : 1.0f)); // the last one unlined
            parts.push_back(&renderer);
        }
    }
    engine::DrawList Draws(engine::SkinnedMeshRenderer& combined) {
        engine::CameraView view;
        view.forward = glm::vec3(0.0f, 0.0f, 1.0f);
        view.frame = ++frame;
        engine::DrawList draws;
        combined.CollectDraws(draws, view);
        return draws;
    }

    testing_support::TestWorld world{"combine"};
    GameObject* host = nullptr;
    std::vector<engine::MeshRenderer*> parts;
    unsigned long long frame = 0;
};

TEST_F(MeshCombinerTest, PartTintsAreOneDrawWhoseJointsCarryEachPartsColour) {
    const glm::vec4 green = parts[1]->SharedMaterial()->Color();
    engine::SkinnedMeshRenderer* combined =
        MeshCombiner::Combine(*host, parts, MeshCombiner::Looks::PartTints);
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->MaterialCount(), 1u) << "lined and unlined parts share the draw";
    EXPECT_EQ(combined->SharedMaterial()->Color(), glm::vec4(1.0f));
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_FALSE(parts[i]->Enabled());
        EXPECT_EQ(combined->BoneIndex(parts[i]->Owner()), static_cast<int>(i));
        EXPECT_EQ(combined->JointTint(i), parts[i]->SharedMaterial()->Color()) << "part " << i;
    }
    // The colour lives in the tint only: the vertices stay white, so a new tint is the colour drawn.
    for (const glm::vec4& color : combined->GetMesh()->Colors) {
        ASSERT_EQ(color, glm::vec4(1.0f));
    }
    engine::DrawList draws = Draws(*combined);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_NE(draws[0].jointTints, nullptr);
    combined->SetJointTint(0, glm::vec4(0.5f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(draws[0].jointTints[0], glm::vec4(0.5f, 0.0f, 1.0f, 1.0f)) << "read live at draw time";
    EXPECT_EQ(draws[0].jointTints[1], green) << "the other parts keep theirs";
    // The unlined part stays out of the outline pass.
    const engine::SubMesh sub = combined->GetMesh()->GetSubMesh(0);
    EXPECT_EQ(sub.outlineCount, sub.indexCount * 2 / 3);

    // Baked looks (parts never tinted): colours in the vertices, white tints.
    GameObject& other = GameObject::Create("Other");
    std::vector<engine::MeshRenderer*> baked;
    for (int i = 0; i < 2; ++i) {
        auto& renderer = other.CreateChild("Baked").AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(engine::Mesh::Box(glm::vec3(1.0f)));
        renderer.SetSharedMaterial(Toon(glm::vec4(1, 0, 0, 1), 1.0f));
        baked.push_back(&renderer);
    }
    engine::SkinnedMeshRenderer* fixed = MeshCombiner::Combine(other, baked);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->JointTint(0), glm::vec4(1.0f));
}

TEST_F(MeshCombinerTest, APartSwitchedOffDrawsNothing) {
    parts[2]->Owner().SetActive(false); // switched off before the fold: taken, and hidden
    engine::SkinnedMeshRenderer* combined =
        MeshCombiner::Combine(*host, parts, MeshCombiner::Looks::PartTints);
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->BoneCount(), 3u);
    ASSERT_EQ(Draws(*combined).size(), 1u);
    EXPECT_FALSE(combined->JointHidden(0));
    EXPECT_TRUE(combined->JointHidden(2));
    // Shrunk to a point: every vertex of the part lands on one spot.
    const std::vector<glm::vec4>& rows = combined->JointRows();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(glm::vec3(rows[static_cast<size_t>(2 * 3 + r)]), glm::vec3(0.0f));
    }

    parts[2]->Owner().SetActive(true);
    Draws(*combined);
    EXPECT_FALSE(combined->JointHidden(2)) << "shown again";
    EXPECT_NE(glm::vec3(combined->JointRows()[6]), glm::vec3(0.0f));

    for (engine::MeshRenderer* part : parts) {
        part->Owner().SetActive(false);
    }
    EXPECT_TRUE(Draws(*combined).empty()) << "no call at all once every part is off";
}

} // namespace
