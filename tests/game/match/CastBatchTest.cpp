// The match's cast drawn in a few combined meshes: each body must still draw exactly as its own renderer
// would (its own skeleton, its own animation), the player keeps the wider line, a hat rides its head, and a
// character switched off or gone draws nothing.
#include "game/match/CastBatch.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/AssetManager.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/PlayerController.h"
#include "tests/game/match/MatchFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace match_tests {
namespace {

class CastBatchTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        assets = &engine::GameObject::Create("AssetManager").AddComponent<game::AssetManager>();
        std::vector<game::Character*> cast = {stage.player.Get()};
        for (const auto& bot : stage.bots) {
            cast.push_back(bot.Get());
        }
        for (size_t i = 0; i < cast.size(); ++i) {
            const bool player = i == 0;
            const glm::vec3 at = cast[i]->GetTransform().Position();
            // Every other bot in a hat, the player without: bodies of all sizes and both kinds of part.
            game::CharacterSkin* skin =
                player ? assets->InstantiateCharacter(at, glm::quat(1, 0, 0, 0), true)
                       : assets->InstantiateCharacter(at, glm::quat(1, 0, 0, 0), static_cast<int>(i * 3),
                                                      i % 2 == 1 ? static_cast<int>(i) : 0);
            ASSERT_NE(skin, nullptr);
            cast[i]->SetSkin(*skin);
            skins.push_back(skin);
        }
        batch = engine::GameObject::Find("Contestants")->GetComponent<game::CastBatch>();
        ASSERT_NE(batch, nullptr);
        world.Step();
    }

    // The batch that draws this body, and the body's first joint in it.
    std::pair<engine::SkinnedMeshRenderer*, int> Find(const game::CharacterSkin& skin) const {
        for (engine::SkinnedMeshRenderer* combined : batch->Batches()) {
            const int joint = combined->BoneIndex(*skin.skinnedMeshRenderer->Bone(0));
            if (joint >= 0) {
                return {combined, joint};
            }
        }
        return {nullptr, -1};
    }
    // Every body's joints in its batch are what its own renderer would draw with.
    void ExpectEveryBodyPosedAsItsOwn() {
        for (game::CharacterSkin* skin : skins) {
            auto [combined, first] = Find(*skin);
            if (combined == nullptr) {
                EXPECT_TRUE(skin->skinnedMeshRenderer->Enabled()) << "drawn on its own";
                continue;
            }
            engine::SkinnedMeshRenderer& own = *skin->skinnedMeshRenderer;
            own.UpdateJoints();
            combined->UpdateJoints();
            for (size_t r = 0; r < own.JointRows().size(); ++r) {
                const glm::vec4 a = own.JointRows()[r];
                const glm::vec4 b = combined->JointRows()[static_cast<size_t>(first) * 3 + r];
                ASSERT_LT(glm::length(a - b), 1e-4f) << skin->Owner().Name() << " row " << r;
            }
        }
    }

    // Where each vertex of a body lands in the world: skinned by `renderer`'s joints from `first` on, the
    // vertices of `mesh` whose joints lie in that body's range (a batch holds other bodies and hats too).
    static std::vector<glm::vec3> Skinned(const engine::SkinnedMeshRenderer& renderer,
                                          const engine::Mesh& mesh, size_t first, size_t joints) {
        std::vector<glm::vec3> out;
        for (size_t v = 0; v < mesh.VertexCount(); ++v) {
            if (mesh.Joints[v].x < first || mesh.Joints[v].x >= first + joints) {
                continue;
            }
            glm::vec3 p(0.0f);
            for (int k = 0; k < 4; ++k) {
                const size_t j = mesh.Joints[v][k];
                if (mesh.Weights[v][k] == 0.0f) {
                    continue;
                }
                for (int r = 0; r < 3; ++r) {
                    p[r] += mesh.Weights[v][k] *
                            glm::dot(renderer.JointRows()[j * 3 + r], glm::vec4(mesh.Positions[v], 1.0f));
                }
            }
            out.push_back(p);
        }
        return out;
    }

    game::AssetManager* assets = nullptr;
    game::CastBatch* batch = nullptr;
    std::vector<game::CharacterSkin*> skins;
};

TEST_F(CastBatchTest, TheCastIsAFewDrawsEachBodyOnItsOwnSkeleton) {
    const std::vector<engine::SkinnedMeshRenderer*> batches = batch->Batches();
    ASSERT_GE(batches.size(), 2u);
    EXPECT_LE(batches.size(), 3u) << "three or four characters and their hats to a batch";
    for (engine::SkinnedMeshRenderer* combined : batches) {
        EXPECT_LE(combined->BoneCount(), static_cast<size_t>(engine::ShaderProgram::MAX_JOINTS));
        engine::CameraView view;
        view.forward = glm::vec3(0.0f, 0.0f, 1.0f);
        view.frame = 5000;
        engine::DrawList draws;
        combined->CollectDraws(draws, view);
        EXPECT_EQ(draws.size(), 1u) << "one draw and one outline for its bodies and hats";
    }
    size_t alone = 0;
    for (game::CharacterSkin* skin : skins) {
        if (Find(*skin).first == nullptr) {
            // A body left over with no hat is one draw anyway: it draws itself.
            EXPECT_TRUE(skin->skinnedMeshRenderer->Enabled()) << skin->Owner().Name();
            ++alone;
            continue;
        }
        EXPECT_FALSE(skin->skinnedMeshRenderer->Enabled()) << skin->Owner().Name();
        if (skin->hatObject) {
            auto* hat = skin->hatObject->GetComponentInChildren<engine::MeshRenderer>();
            ASSERT_NE(hat, nullptr);
            EXPECT_FALSE(hat->Enabled()) << "the hat rides in the batch";
            EXPECT_GE(Find(*skin).first->BoneIndex(hat->Owner()), 0) << "in its body's batch";
        }
    }
    EXPECT_LE(alone, 1u);
    // The player's wider line survives the fold: the batch draws with it, the bots' lines scaled to theirs.
    auto [playerBatch, playerFirst] = Find(*skins[0]);
    EXPECT_FLOAT_EQ(playerBatch->SharedMaterial()->GetFloat("_OtlWidth"),
                    game::CharacterSkin::PLAYER_OUTLINE);

    // Each body keeps its own animation: one runs, the others idle, every one posed as its own renderer.
    ExpectEveryBodyPosedAsItsOwn();
    skins[2]->animator->SetBool("Running", true);
    skins[5]->GetTransform().SetLocalScale(glm::vec3(0.3f));
    Advance(0.6);
    ExpectEveryBodyPosedAsItsOwn();
}

// The match draws the bodies' low-detail copies (home and the shop never fold theirs), and a batched copy
// lands vertex for vertex where its own renderer would put it, mid-run and scaled down.
TEST_F(CastBatchTest, ABatchedLowDetailBodyLandsWhereItsOwnRendererPutsIt) {
    skins[1]->animator->SetBool("Running", true);
    skins[3]->GetTransform().SetLocalScale(glm::vec3(0.3f));
    Advance(0.4);
    size_t batched = 0;
    for (game::CharacterSkin* skin : skins) {
        engine::SkinnedMeshRenderer& own = *skin->skinnedMeshRenderer;
        const engine::Mesh& low = *own.GetMesh();
        EXPECT_EQ(low.LowDetail, nullptr) << skin->Owner().Name() << " is drawn from its low-detail copy";
        auto model = engine::Model::Load("Characters/" +
                                         assets->shopData.modelItems[static_cast<size_t>(skin->index)].name);
        ASSERT_NE(model, nullptr);
        const auto full =
            std::find_if(model->Meshes().begin(), model->Meshes().end(),
                         [&](const auto& entry) { return entry.mesh->LowDetail.get() == &low; });
        ASSERT_NE(full, model->Meshes().end()) << "the copy of " << skin->Owner().Name() << "'s own body";
        EXPECT_LT(low.TriangleCount(), full->mesh->TriangleCount());
        auto [combined, first] = Find(*skin);
        if (combined == nullptr) {
            continue;
        }
        own.UpdateJoints();
        combined->UpdateJoints();
        const std::vector<glm::vec3> alone = Skinned(own, low, 0, own.BoneCount());
        const std::vector<glm::vec3> folded =
            Skinned(*combined, *combined->GetMesh(), static_cast<size_t>(first), own.BoneCount());
        ASSERT_EQ(folded.size(), alone.size()) << skin->Owner().Name() << ": the batch holds its low copy";
        float worst = 0.0f;
        for (size_t v = 0; v < alone.size(); ++v) {
            worst = std::max(worst, glm::length(folded[v] - alone[v]));
        }
        EXPECT_LT(worst, 1e-4f) << skin->Owner().Name();
        ++batched;
    }
    EXPECT_GE(batched, skins.size() - 1);
}

TEST_F(CastBatchTest, ACharacterSwitchedOffOrGoneDrawsNothing) {
    game::CharacterSkin* leaving = skins[4];
    auto [combined, first] = Find(*leaving);
    ASSERT_NE(combined, nullptr);
    stage.bots[3]->Owner().SetActive(false);
    world.Step();
    combined->UpdateJoints();
    for (size_t j = 0; j < leaving->skinnedMeshRenderer->BoneCount(); ++j) {
        EXPECT_TRUE(combined->JointHidden(static_cast<size_t>(first) + j)) << "joint " << j;
    }
    auto [other, otherFirst] = Find(*skins[3]);
    ASSERT_NE(other, nullptr);
    other->UpdateJoints();
    EXPECT_FALSE(other->JointHidden(static_cast<size_t>(otherFirst)));

    // A character deleted: the cast is folded again without it, the others still drawn.
    engine::Object::Destroy(&stage.bots[3]->Owner());
    world.Step();
    world.Step();
    skins.erase(skins.begin() + 4);
    size_t joints = 0;
    for (engine::SkinnedMeshRenderer* batchRenderer : batch->Batches()) {
        joints += batchRenderer->BoneCount();
        EXPECT_TRUE(batchRenderer->Enabled());
    }
    size_t expected = 0;
    for (game::CharacterSkin* skin : skins) {
        if (Find(*skin).first != nullptr) {
            expected += skin->skinnedMeshRenderer->BoneCount() +
                        skin->headTransform->GetComponentsInChildren<engine::MeshRenderer>().size();
            EXPECT_FALSE(skin->skinnedMeshRenderer->Enabled()) << skin->Owner().Name();
        }
    }
    EXPECT_EQ(joints, expected);
    ExpectEveryBodyPosedAsItsOwn();

    // A new hat on the player: folded in again, the old hat gone from the batch.
    skins[0]->SetHat(*engine::Model::Load("Hats/Crown"), true);
    world.Step();
    auto* crown = skins[0]->hatObject->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(crown, nullptr);
    EXPECT_FALSE(crown->Enabled());
    ASSERT_NE(Find(*skins[0]).first, nullptr);
    EXPECT_GE(Find(*skins[0]).first->BoneIndex(crown->Owner()), 0);
}

} // namespace
} // namespace match_tests
