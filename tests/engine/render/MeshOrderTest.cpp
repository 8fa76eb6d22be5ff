// Ordering a mesh's triangles for a fixed viewpoint: nearer pieces first, every triangle kept (winding too),
// the lined triangles still first in their sub-mesh, a piece's own triangles in their order.
#include "engine/render/MeshOrder.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using engine::Mesh;
using engine::MeshOrder;
using Triangle = std::array<uint32_t, 3>;

// A square piece of two triangles sharing an edge, at depth z, on vertices of its own.
void AddSquare(Mesh& mesh, float z, bool lined) {
    const auto base = static_cast<uint32_t>(mesh.Positions.size());
    mesh.Positions.insert(mesh.Positions.end(), {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}});
    for (int i = 0; i < 4; ++i) {
        mesh.OutlineNormals.push_back(lined ? glm::vec3(0, 0, -1) : glm::vec3(0.0f));
    }
    mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::vector<Triangle> Triangles(const Mesh& mesh, uint32_t begin, uint32_t end) {
    std::vector<Triangle> out;
    for (uint32_t i = begin; i < end; i += 3) {
        out.push_back({mesh.Indices[i], mesh.Indices[i + 1], mesh.Indices[i + 2]});
    }
    return out;
}

float Depth(const Mesh& mesh, const Triangle& t) {
    return mesh.Positions[t[0]].z;
}

TEST(MeshOrder, NearerPiecesComeFirstWithinEachRangeAndNothingIsLost) {
    Mesh mesh;
    // Sub-mesh 0: lined squares at 9 and 3, then unlined ones at 8 and 1. Sub-mesh 1: squares at 7 and 2.
    AddSquare(mesh, 9.0f, true);
    AddSquare(mesh, 3.0f, true);
    AddSquare(mesh, 8.0f, false);
    AddSquare(mesh, 1.0f, false);
    AddSquare(mesh, 7.0f, true);
    AddSquare(mesh, 2.0f, true);
    mesh.SubMeshes = {{0, 24, 12}, {24, 12, engine::SubMesh::ALL}};
    const std::vector<Triangle> before = Triangles(mesh, 0, 36);

    MeshOrder::NearFirst(mesh, glm::vec3(0.5f, 0.5f, 0.0f));

    ASSERT_EQ(mesh.Indices.size(), 36u);
    EXPECT_EQ(mesh.SubMeshes[0].outlineCount, 12u);
    auto depths = [&mesh](uint32_t begin, uint32_t end) {
        std::vector<float> out;
        for (const Triangle& t : Triangles(mesh, begin, end)) {
            out.push_back(Depth(mesh, t));
        }
        return out;
    };
    EXPECT_EQ(depths(0, 12), (std::vector<float>{3, 3, 9, 9})) << "the lined range, nearest first";
    EXPECT_EQ(depths(12, 24), (std::vector<float>{1, 1, 8, 8})) << "the unlined range, on its own";
    EXPECT_EQ(depths(24, 36), (std::vector<float>{2, 2, 7, 7})) << "the second sub-mesh, on its own";

    // Every triangle is still there with its corners in their order (the winding), and a piece's two
    // triangles keep theirs.
    std::vector<Triangle> after = Triangles(mesh, 0, 36);
    for (size_t i = 0; i < after.size(); i += 2) {
        auto found = std::find(before.begin(), before.end(), after[i]);
        ASSERT_NE(found, before.end());
        ASSERT_LT(found + 1, before.end());
        EXPECT_EQ(*(found + 1), after[i + 1]) << "a piece is split or reversed";
    }
    std::sort(after.begin(), after.end());
    std::vector<Triangle> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);
}

TEST(MeshOrder, APieceIsTrianglesJoinedByCornersAndMovesAsOne) {
    Mesh mesh;
    // One long strip from z = 0 to z = 10 (three triangles sharing corners: one piece, mean depth about 5),
    // then a lone triangle at z = 3: nearer than the strip's mean, so it goes before the whole strip although
    // the strip's first triangle is nearer still.
    mesh.Positions = {{0, 0, 0},  {1, 0, 0}, {0, 0, 5}, {1, 0, 5},
                      {0, 0, 10}, {0, 1, 3}, {1, 1, 3}, {0, 2, 3}};
    mesh.Indices = {0, 1, 2, 1, 3, 2, 2, 3, 4, 5, 6, 7};
    MeshOrder::NearFirst(mesh, glm::vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(mesh.Indices, (std::vector<uint32_t>{5, 6, 7, 0, 1, 2, 1, 3, 2, 2, 3, 4}));
}

TEST(MeshOrder, LeavesAMeshWithBadIndicesAlone) {
    Mesh mesh;
    mesh.Positions = {{0, 0, 9}, {1, 0, 9}, {0, 1, 9}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    mesh.Indices = {0, 1, 2, 3, 4, 7};
    const std::vector<uint32_t> before = mesh.Indices;
    MeshOrder::NearFirst(mesh, glm::vec3(0.0f));
    EXPECT_EQ(mesh.Indices, before);
}

// Pieces no view shows are left out whole; the others keep their order, their sub-mesh and their line; a
// piece on a moving joint stays wherever it stands now.
TEST(MeshOrder, DropUnseenLeavesOutWholePiecesTheViewNeverShows) {
    Mesh mesh;
    AddSquare(mesh, 9.0f, true);   // seen
    AddSquare(mesh, -5.0f, true);  // unseen
    AddSquare(mesh, 3.0f, false);  // seen
    AddSquare(mesh, -7.0f, false); // unseen, but on a moving joint
    AddSquare(mesh, -2.0f, true);  // unseen, second sub-mesh
    AddSquare(mesh, 4.0f, true);   // seen
    mesh.SubMeshes = {{0, 24, 12}, {24, 12, engine::SubMesh::ALL}};
    mesh.Joints.assign(mesh.Positions.size(), glm::u16vec4(0));
    mesh.Weights.assign(mesh.Positions.size(), glm::vec4(1, 0, 0, 0));
    for (size_t v = 12; v < 16; ++v) {
        mesh.Joints[v].x = 1;
    }
    std::vector<float> asked;
    const size_t dropped =
        MeshOrder::DropUnseen(mesh,
                              [&asked](const glm::vec3& centre, float radius) {
                                  asked.push_back(centre.z);
                                  EXPECT_NEAR(radius, glm::length(glm::vec2(0.5f)), 1e-5f)
                                      << "a square's bounding sphere";
                                  return centre.z > 0.0f; // sees only what lies in front of z = 0
                              },
                              {false, true});
    EXPECT_EQ(dropped, 4u);
    EXPECT_EQ(asked.size(), 5u) << "each still piece asked once, the moving one never";
    ASSERT_EQ(mesh.SubMeshes.size(), 2u);
    EXPECT_EQ(mesh.SubMeshes[0].indexStart, 0u);
    EXPECT_EQ(mesh.SubMeshes[0].indexCount, 18u);
    EXPECT_EQ(mesh.SubMeshes[0].outlineCount, 6u) << "the one lined square left, still first";
    EXPECT_EQ(mesh.SubMeshes[1].indexStart, 18u);
    EXPECT_EQ(mesh.SubMeshes[1].indexCount, 6u);
    EXPECT_EQ(mesh.SubMeshes[1].outlineCount, engine::SubMesh::ALL);
    std::vector<float> depths;
    for (const Triangle& t : Triangles(mesh, 0, static_cast<uint32_t>(mesh.Indices.size()))) {
        depths.push_back(Depth(mesh, t));
    }
    EXPECT_EQ(depths, (std::vector<float>{9, 9, 3, 3, -7, -7, 4, 4}));

    // Nothing unseen: nothing changes.
    const std::vector<uint32_t> before = mesh.Indices;
    EXPECT_EQ(MeshOrder::DropUnseen(mesh, [](const glm::vec3&, float) { return true; }), 0u);
    EXPECT_EQ(mesh.Indices, before);
}

} // namespace
