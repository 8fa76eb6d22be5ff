// Leaving out what a flat face hides from every eye: a slab's underside and what is buried under it go, what
// stands on it or peeks out stays; the outline's push keeps a lined face that lies just under the surface;
// moving parts are never judged; a face that an eye sees from behind hides nothing; a piece out of every view
// needs no occluder.
#include "engine/render/MeshOcclusion.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace {

using engine::Mesh;
using engine::MeshOcclusion;
using Triangle = std::array<uint32_t, 3>;

// A box of six faces on vertices of their own (as a flat-shaded model has them), outward, on `joint`; faces
// in the order +x, -x, +y, -y, +z, -z.
void AddBox(Mesh& mesh, const glm::vec3& centre, const glm::vec3& size, bool lined, uint16_t joint = 0) {
    const glm::vec3 h = 0.5f * size;
    const std::array<glm::vec3, 6> normals{glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                           glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        // Two directions across the face, so that cross(u, v) = n.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<uint32_t>(mesh.Positions.size());
        for (const glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            mesh.Positions.push_back(centre + h * (n + s.x * u + s.y * v));
            mesh.OutlineNormals.push_back(lined ? n : glm::vec3(0.0f));
            mesh.Joints.emplace_back(joint, 0, 0, 0);
            mesh.Weights.emplace_back(1, 0, 0, 0);
        }
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

std::multiset<Triangle> Triangles(const Mesh& mesh) {
    std::multiset<Triangle> out;
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        out.insert({mesh.Indices[i], mesh.Indices[i + 1], mesh.Indices[i + 2]});
    }
    return out;
}

// How many triangles of the box with vertices [first, first + 24) are left (and which faces they are on).
struct Count {
    size_t left = 0;
    std::string faces;
    bool operator==(size_t n) const { return left == n; }
};
std::ostream& operator<<(std::ostream& out, const Count& c) {
    return out << c.left << " triangles on faces " << c.faces;
}
Count Left(const Mesh& mesh, uint32_t first) {
    Count c;
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        if (mesh.Indices[i] >= first && mesh.Indices[i] < first + 24) {
            ++c.left;
            c.faces += std::to_string((mesh.Indices[i] - first) / 4) + " ";
        }
    }
    return c;
}

// Eyes over the floor, looking down on it (from outside its edge they would see its underside's line).
const std::vector<glm::vec3> ABOVE{{-3, 8, -8}, {3, 8, -8}, {-3, 12, -4}, {3, 12, -4}, {0, 10, -6}};

struct Scene {
    Mesh mesh;
    uint32_t floor, buried, standing, moving, linedPlate, plainPlate, reaching;
};

void Build(Scene& s) {
    auto add = [&s](const glm::vec3& centre, const glm::vec3& size, bool lined, uint16_t joint = 0) {
        const auto first = static_cast<uint32_t>(s.mesh.Positions.size());
        AddBox(s.mesh, centre, size, lined, joint);
        return first;
    };
    s.floor = add({0, -0.25f, 0}, {20, 0.5f, 20}, true);
    s.buried = add({2, -1.5f, 2}, {1, 1, 1}, false);
    s.standing = add({0, 0.5f, 0}, {1, 1, 1}, true);
    s.moving = add({-2, -1.5f, 2}, {1, 1, 1}, false, 1);
    // Just under the floor's top: the outline's push could bring a lined one's corners up through it.
    s.linedPlate = add({-3, -0.03f, -3}, {2, 0.01f, 2}, true);
    s.plainPlate = add({3, -0.03f, -3}, {2, 0.01f, 2}, false);
    // Under the floor, running on past its far edge (x = 10) to x = 14.
    s.reaching = add({9, -1.5f, 0}, {10, 0.5f, 1}, false);
    s.mesh.GroupOutlinedFirst();
}

MeshOcclusion::Options Options() {
    MeshOcclusion::Options options;
    options.marginAngle = 1e-4f;
    options.lineAngle = 0.005f; // about 0.07 units at the eyes' distance: more than the lined plate's depth
    options.minOccluderArea = 1.0f;
    options.moving = {false, true};
    return options;
}

TEST(MeshOcclusion, FacesUnderTheFloorGoAndEverythingElseStays) {
    Scene s;
    Build(s);
    const std::multiset<Triangle> before = Triangles(s.mesh);
    const size_t dropped = MeshOcclusion::DropHidden(s.mesh, ABOVE, Options());

    EXPECT_EQ(Left(s.mesh, s.buried), 0u) << "buried under the floor";
    EXPECT_EQ(Left(s.mesh, s.plainPlate), 0u) << "unlined, under the floor's top";
    EXPECT_EQ(Left(s.mesh, s.floor), 10u) << "the floor's underside goes, its top and sides stay";
    EXPECT_EQ(Left(s.mesh, s.standing), 12u) << "on the floor, its base on the surface";
    EXPECT_EQ(Left(s.mesh, s.moving), 12u) << "on a moving joint";
    EXPECT_EQ(Left(s.mesh, s.linedPlate), 12u) << "its line may show through";
    // It shows past the floor's edge (its top and its side toward the eyes); its end under the floor goes.
    const std::string reaching = Left(s.mesh, s.reaching).faces;
    EXPECT_EQ(std::count(reaching.begin(), reaching.end(), '2'), 2) << reaching;
    EXPECT_EQ(std::count(reaching.begin(), reaching.end(), '5'), 2) << reaching;
    EXPECT_EQ(std::count(reaching.begin(), reaching.end(), '1'), 0) << reaching;
    EXPECT_EQ(dropped, before.size() - Triangles(s.mesh).size());
    // The lined triangles are still first and counted.
    const engine::SubMesh sub = s.mesh.GetSubMesh(0);
    for (uint32_t i = 0; i < sub.indexCount; i += 3) {
        const bool lined = glm::length(s.mesh.OutlineNormals[s.mesh.Indices[i]]) > 0.0f;
        EXPECT_EQ(lined, i < sub.outlineCount) << "triangle " << i / 3;
    }
    for (const Triangle& t : Triangles(s.mesh)) {
        EXPECT_EQ(before.count(t), 1u) << "only triangles of the mesh, unchanged";
    }
}

TEST(MeshOcclusion, APieceNoViewShowsNeedsNoOccluder) {
    Scene s;
    Build(s);
    MeshOcclusion::Options options = Options();
    // No view reaches past x = 9: the part of the long box beyond the floor's edge is never in a picture.
    options.mightSee = [](const glm::vec3& centre, float radius) { return centre.x - radius < 9.0f; };
    MeshOcclusion::DropHidden(s.mesh, ABOVE, options);
    EXPECT_EQ(Left(s.mesh, s.reaching), 0u);
    EXPECT_EQ(Left(s.mesh, s.standing), 12u);
}

TEST(MeshOcclusion, AFaceSeenFromBehindOrTooSmallHidesNothing) {
    {
        Scene s;
        Build(s);
        std::vector<glm::vec3> eyes = ABOVE;
        eyes.emplace_back(0.0f, -5.0f, -12.0f); // one pose looks from under the floor
        EXPECT_EQ(MeshOcclusion::DropHidden(s.mesh, eyes, Options()), 0u);
    }
    {
        Scene s;
        Build(s);
        MeshOcclusion::Options options = Options();
        options.minOccluderArea = 500.0f;
        EXPECT_EQ(MeshOcclusion::DropHidden(s.mesh, ABOVE, options), 0u);
    }
    {
        Scene s;
        Build(s);
        MeshOcclusion::Options options = Options();
        options.occludingSubMeshes = {false}; // a see-through sub-mesh
        EXPECT_EQ(MeshOcclusion::DropHidden(s.mesh, ABOVE, options), 0u);
    }
    {
        Scene s;
        Build(s);
        s.mesh.Indices.push_back(static_cast<uint32_t>(s.mesh.Positions.size()));
        s.mesh.Indices.push_back(0);
        s.mesh.Indices.push_back(1);
        EXPECT_EQ(MeshOcclusion::DropHidden(s.mesh, ABOVE, Options()), 0u) << "bad indices: left alone";
    }
}

} // namespace
