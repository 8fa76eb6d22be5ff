// Folding a mesh's parts into one draw: the vertices (positions, skin, bounds) stay as they were, colours,
// glow and line widths move into the vertices, and parts that cannot share a draw keep their own.
#include "engine/render/MeshMerger.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshMerger;

// Three parts of one skinned mesh, a triangle each, on their own vertices (as the importer makes them).
std::shared_ptr<Mesh> ThreeParts() {
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = "Body";
    for (int part = 0; part < 3; ++part) {
        const auto base = static_cast<uint32_t>(mesh->Positions.size());
        const float x = static_cast<float>(part);
        mesh->Positions.insert(mesh->Positions.end(), {{x, 0, 0}, {x, 1, 0}, {x + 0.5f, 0, 1}});
        for (int i = 0; i < 3; ++i) {
            mesh->Joints.emplace_back(part, part + 1, 0, 0);
            mesh->Weights.emplace_back(0.75f, 0.25f, 0.0f, 0.0f);
        }
        mesh->SubMeshes.push_back({static_cast<uint32_t>(mesh->Indices.size()), 3});
        mesh->Indices.insert(mesh->Indices.end(), {base, base + 1, base + 2});
    }
    mesh->RecalculateNormals();
    mesh->ComputeOutlineNormals();
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Material> Toon(glm::vec4 color, float outline, glm::vec4 glow = glm::vec4(0, 0, 0, 1)) {
    auto material = Material::Create("Toon");
    material->SetColor(color);
    material->SetFloat("_OtlWidth", outline);
    material->SetColor("_Emission", glow);
    return material;
}

TEST(MeshMerger, PartsBecomeOneDrawWithTheirLooksInTheVertices) {
    testing_support::TestWorld world("merge");
    auto mesh = ThreeParts();
    const auto positions = mesh->Positions;
    const auto joints = mesh->Joints;
    const auto weights = mesh->Weights;
    const engine::Bounds bounds = mesh->GetBounds();
    std::vector<std::shared_ptr<Material>> materials = {
        Toon({1, 0, 0, 1}, 1.0f), Toon({0, 1, 0, 1}, 0.0f, {0.5f, 0.25f, 0, 1}), Toon({0, 0, 1, 1}, 0.5f)};

    MeshMerger::Result result = MeshMerger::Merge(*mesh, {0, 1, 2}, materials);

    EXPECT_EQ(result.mergedParts, 3);
    ASSERT_EQ(mesh->SubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 9u);
    ASSERT_EQ(result.materials.size(), 1u);
    ASSERT_EQ(materials.size(), 4u) << "the merged material is added; the parts' own stay";
    const Material& merged = *materials[static_cast<size_t>(result.materials[0])];
    EXPECT_EQ(merged.GetShader()->Name(), "Toon");
    EXPECT_EQ(merged.Color(), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(merged.GetFloat("_OtlWidth"), 1.0f) << "the widest part's line";
    EXPECT_EQ(glm::vec3(merged.GetColor("_Emission")), glm::vec3(0.0f));

    // The vertices are the same ones, in the same order: skins, bounds and clips still fit.
    EXPECT_EQ(mesh->Positions, positions);
    EXPECT_EQ(mesh->Joints, joints);
    EXPECT_EQ(mesh->Weights, weights);
    EXPECT_EQ(mesh->GetBounds().min, bounds.min);
    EXPECT_EQ(mesh->GetBounds().max, bounds.max);

    const glm::vec4 colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const float lines[] = {1.0f, 0.0f, 0.5f};
    const glm::vec3 glows[] = {{0, 0, 0}, {0.5f, 0.25f, 0}, {0, 0, 0}};
    ASSERT_EQ(mesh->Colors.size(), mesh->VertexCount());
    ASSERT_EQ(mesh->Emissions.size(), mesh->VertexCount());
    for (size_t v = 0; v < mesh->VertexCount(); ++v) {
        const size_t part = v / 3;
        EXPECT_EQ(mesh->Colors[v], colors[part]) << "vertex " << v;
        EXPECT_EQ(glm::vec3(mesh->Emissions[v]), glows[part]) << "vertex " << v;
        EXPECT_NEAR(glm::length(mesh->OutlineNormals[v]), lines[part], 1e-5f) << "vertex " << v;
    }
}

// Parts that were merged before (a model's mesh folded again with its neighbours) carry their looks in the
// vertices already, on a white, glowless material: a second merge keeps them and adds the new material's.
TEST(MeshMerger, LooksBakedBeforeSurviveASecondMerge) {
    testing_support::TestWorld world("merge");
    auto mesh = ThreeParts();
    mesh->Colors.assign(mesh->VertexCount(), glm::vec4(0.5f, 1, 1, 1));
    mesh->Emissions.assign(mesh->VertexCount(), glm::vec4(0.25f, 0.25f, 0, 0));
    std::vector<std::shared_ptr<Material>> materials = {
        Toon({1, 1, 1, 1}, 1.0f), Toon({0, 1, 0, 1}, 0.5f, {0, 0, 0.5f, 1}), Toon({1, 1, 1, 1}, 1.0f)};

    MeshMerger::Merge(*mesh, {0, 1, 2}, materials);

    ASSERT_EQ(mesh->SubMeshCount(), 1u);
    const glm::vec4 colors[] = {{0.5f, 1, 1, 1}, {0, 1, 0, 1}, {0.5f, 1, 1, 1}};
    const glm::vec3 glows[] = {{0.25f, 0.25f, 0}, {0.25f, 0.25f, 0.5f}, {0.25f, 0.25f, 0}};
    const float lines[] = {1.0f, 0.5f, 1.0f};
    for (size_t v = 0; v < mesh->VertexCount(); ++v) {
        const size_t part = v / 3;
        EXPECT_EQ(mesh->Colors[v], colors[part]) << "vertex " << v;
        EXPECT_EQ(glm::vec3(mesh->Emissions[v]), glows[part]) << "vertex " << v;
        EXPECT_NEAR(glm::length(mesh->OutlineNormals[v]), lines[part], 1e-5f) << "vertex " << v;
    }
}

TEST(MeshMerger, PartsThatCannotShareADrawKeepTheirOwn) {
    testing_support::TestWorld world("merge-keep");
    auto picture = engine::Texture::FromPixels(1, 1, {255, 0, 0, 255});
    auto textured = Toon({1, 1, 1, 1}, 1.0f);
    textured->SetMainTexture(picture);
    auto glass = Material::Create("Toon/Transparent");
    auto flat = Material::Create("Unlit");
    auto dimmer = Toon({1, 1, 1, 1}, 1.0f);
    dimmer->SetColor("_OtlColor", glm::vec4(1, 0, 0, 1));
    struct Case {
        const char* what;
        std::shared_ptr<Material> third;
        int thirdIndex; // -1: the model's default material
    } cases[] = {
        {"another picture", textured, 1},   {"transparent", glass, 1},    {"another shader", flat, 1},
        {"another line colour", dimmer, 1}, {"no material", nullptr, -1},
    };
    for (const Case& c : cases) {
        auto mesh = ThreeParts();
        std::vector<std::shared_ptr<Material>> materials = {Toon({1, 0, 0, 1}, 1.0f)};
        if (c.third) {
            materials.push_back(c.third);
        }
        MeshMerger::Result result = MeshMerger::Merge(*mesh, {0, c.thirdIndex, 0}, materials);
        EXPECT_EQ(result.mergedParts, 2) << c.what;
        ASSERT_EQ(mesh->SubMeshCount(), 2u) << c.what;
        ASSERT_EQ(result.materials.size(), 2u) << c.what;
        EXPECT_EQ(result.materials[1], c.thirdIndex) << c.what << ": keeps its own material";
        EXPECT_EQ(mesh->GetSubMesh(1).indexCount, 3u) << c.what;
        EXPECT_EQ(mesh->Indices[mesh->GetSubMesh(1).indexStart], 3u) << c.what << ": its own triangle";
        EXPECT_EQ(mesh->Colors[3], glm::vec4(1.0f)) << c.what << ": its vertices keep their colour";
    }
    // A mesh whose parts all differ is left exactly as it was.
    auto mesh = ThreeParts();
    std::vector<std::shared_ptr<Material>> materials = {Toon({1, 0, 0, 1}, 1.0f), glass, flat};
    EXPECT_EQ(MeshMerger::Merge(*mesh, {0, 1, 2}, materials).mergedParts, 0);
    EXPECT_EQ(mesh->SubMeshCount(), 3u);
    EXPECT_TRUE(mesh->Colors.empty());
}

// The cast as shipped: every character's body is one part, with the skin and the colours of its parts.
TEST(MeshMerger, EveryCharacterBodyIsOneDraw) {
    testing_support::TestWorld world("merge-cast");
    for (const char* name : {"Bean", "Alien", "Robot", "Bunny", "Frog"}) {
        auto model = engine::Model::Load(std::string("Characters/") + name);
        ASSERT_NE(model, nullptr) << name;
        int body = model->FindNode("Body");
        ASSERT_GE(body, 0) << name;
        const auto& entry =
            model->Meshes().at(static_cast<size_t>(model->Nodes()[static_cast<size_t>(body)].mesh));
        const Mesh& mesh = *entry.mesh;
        EXPECT_EQ(mesh.SubMeshCount(), 1u) << name;
        EXPECT_EQ(mesh.GetSubMesh(0).indexCount, mesh.Indices.size()) << name << ": every triangle drawn";
        EXPECT_TRUE(mesh.IsSkinned()) << name;
        ASSERT_EQ(entry.materials.size(), 1u) << name;
        const Material& material = *model->Materials().at(static_cast<size_t>(entry.materials[0]));
        EXPECT_GT(material.GetFloat("_OtlWidth"), 0.0f) << name;
        // Several part colours survive in the vertices, and the eyes (no line) have zero-length outline
        // normals.
        std::vector<glm::vec4> seen;
        int unlined = 0;
        for (size_t v = 0; v < mesh.VertexCount(); ++v) {
            if (std::find(seen.begin(), seen.end(), mesh.Colors[v]) == seen.end()) {
                seen.push_back(mesh.Colors[v]);
            }
            unlined += glm::length(mesh.OutlineNormals[v]) < 1e-4f ? 1 : 0;
        }
        EXPECT_GE(seen.size(), 5u) << name;
        EXPECT_GT(unlined, 0) << name;
        // The outline pass draws the lined triangles only: they come first, the unlined ones after them.
        const engine::SubMesh sub = mesh.GetSubMesh(0);
        ASSERT_LT(sub.outlineCount, sub.indexCount) << name;
        EXPECT_GT(sub.outlineCount, 0u) << name;
        EXPECT_EQ(sub.outlineCount % 3, 0u) << name;
        auto lined = [&mesh](uint32_t i) {
            for (uint32_t k = i; k < i + 3; ++k) {
                if (glm::length(mesh.OutlineNormals[mesh.Indices[k]]) >= 1e-4f) {
                    return true;
                }
            }
            return false;
        };
        for (uint32_t i = sub.indexStart; i + 3 <= sub.indexStart + sub.indexCount; i += 3) {
            EXPECT_EQ(lined(i), i < sub.indexStart + sub.outlineCount) << name << ", triangle at " << i;
        }
    }
}

} // namespace
