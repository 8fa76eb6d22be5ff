/*
 * Builds triangle meshes on the CPU, derives their normals, bounds and outline data, and packs the
 * result into one vertex buffer and one index buffer for OpenGL. An edit is followed by
 * MarkChanged(), which refreshes the bounds and marks the change; the skin and emission traits are
 * then worked out again when next asked for, and Upload() picks its layout from them. A mesh with
 * a rebuild function drops its vertex streams at the end of a full upload, and EnsureStreams()
 * makes them again. While they are gone, streamsGone switches the counts, traits and bounds over
 * to the values remembered from before.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/VertexLayout.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <type_traits>
#include <unordered_map>

namespace engine {
namespace {

// Makes every triangle face away from the origin: right for the convex shapes below, which are centred on it.
void FaceOutwards(Mesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const glm::vec3& a = mesh.Positions[mesh.Indices[i]];
        const glm::vec3& b = mesh.Positions[mesh.Indices[i + 1]];
        const glm::vec3& c = mesh.Positions[mesh.Indices[i + 2]];
        glm::vec3 centroid = (a + b + c) / 3.0f;
        glm::vec3 faceNormal = glm::cross(b - a, c - a);
        // A negative dot means the face looks back at the origin, and swapping two corners turns
        // it round. For a cylinder's caps, built with the same corner order, this flips the top
        // one and leaves the bottom one. A zero-area triangle gives 0 and stays as it is.
        if (glm::dot(faceNormal, centroid) < 0.0f) {
            std::swap(mesh.Indices[i + 1], mesh.Indices[i + 2]);
        }
    }
}

// u and v are half-extents: the corners lie at center ± u ± v, so a side is twice as long as its
// vector. The four vertices are new for each quad, which keeps the normals flat and the UVs
// separate where quads meet.
void AddQuad(Mesh& mesh, const glm::vec3& center, const glm::vec3& u, const glm::vec3& v,
             const glm::vec3& normal) {
    // Taken before the corners are appended, so the indices below point at this quad's own
    // vertices.
    auto base = static_cast<uint32_t>(mesh.Positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& corner : corners) {
        mesh.Positions.push_back(center + u * corner.x + v * corner.y);
        mesh.Normals.push_back(normal);
        // Maps a corner from -1..1 to 0..1: -1 gives 0 and 1 gives 1.
        mesh.Uvs.emplace_back(corner.x * 0.5f + 0.5f, corner.y * 0.5f + 0.5f);
    }
    // cross(u, v) is the normal, so (0, 1, 2) faces it.
    bool forward = glm::dot(glm::cross(u, v), normal) > 0.0f;
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; i += 3) {
        mesh.Indices.push_back(base + order[i]);
        // When u × v points against the normal, the last two corners of each triangle trade
        // places: (0, 1, 2) becomes (0, 2, 1). The plane needs this, as +X × +Z is -Y while its
        // normal is +Y.
        mesh.Indices.push_back(base + (forward ? order[i + 1] : order[i + 2]));
        mesh.Indices.push_back(base + (forward ? order[i + 2] : order[i + 1]));
    }
}

size_t Bytes(size_t count, size_t size) {
    return count * size;
}

// Directions and colours go up as 16-bit fractions, a half to two thirds fewer bytes for the driver to fetch
// per vertex than floats; the step, 1/32767, is far below a colour's. A stream with a value out of range
// (a longer outline normal, an over-bright colour) stays float.
std::vector<glm::i16vec4> Snorm16(const std::vector<glm::vec3>& values) {
    std::vector<glm::i16vec4> out;
    for (const glm::vec3& v : values) {
        // Written as "not all within range" so that a NaN, which fails the comparison, also sends
        // the stream to floats. The empty result is the signal for that, and one bad value decides
        // for the whole stream, as an attribute has a single format.
        if (!(glm::all(glm::lessThanEqual(glm::abs(v), glm::vec3(1.0f))))) {
            return {};
        }
        // 0.25 becomes round(8191.75) = 8192, and -1 becomes -32767. The fourth component is
        // padding, which makes an entry 8 bytes.
        out.emplace_back(glm::i16vec4(glm::round(glm::vec4(v, 0.0f) * 32767.0f)));
    }
    return out;
}

// The unsigned counterpart for colours, with the same empty result for a stream that has to stay
// float. All four channels, alpha included, must lie in 0..1.
std::vector<glm::u16vec4> Unorm16(const std::vector<glm::vec4>& values) {
    std::vector<glm::u16vec4> out;
    for (const glm::vec4& v : values) {
        if (!(glm::all(glm::greaterThanEqual(v, glm::vec4(0.0f))) &&
              glm::all(glm::lessThanEqual(v, glm::vec4(1.0f))))) {
            return {};
        }
        // 0.2 becomes 13107 and 1 becomes 65535.
        out.emplace_back(glm::u16vec4(glm::round(v * 65535.0f)));
    }
    return out;
}

} // namespace

// Without a sub-mesh list, whatever the index, the answer covers all indices, with outlineCount
// left at ALL. With a list, an index past its end gives an empty range instead of failing.
SubMesh Mesh::GetSubMesh(size_t index) const {
    if (SubMeshes.empty()) {
        return SubMesh{0, static_cast<uint32_t>(Indices.size())};
    }
    return index < SubMeshes.size() ? SubMeshes[index] : SubMesh{};
}

void Mesh::GroupOutlinedFirst() {
    // Without one outline normal per vertex there is nothing to sort by, and the outline counts
    // stay as they were.
    if (OutlineNormals.size() != Positions.size()) {
        return;
    }
    // The implicit sub-mesh has to become a real entry, as the count found below is stored in it.
    if (SubMeshes.empty()) {
        SubMeshes.push_back(GetSubMesh(0));
    }
    auto lined = [this](uint32_t v) {
        return v < OutlineNormals.size() && OutlineNormals[v] != glm::vec3(0.0f);
    };
    // Shared by all sub-meshes and cleared for each, so its memory is reused.
    std::vector<uint32_t> unlined;
    bool moved = false;
    for (SubMesh& sub : SubMeshes) {
        // Clamped so that a range running past the index list is read just up to its end.
        const uint32_t end =
            std::min<uint32_t>(sub.indexStart + sub.indexCount, static_cast<uint32_t>(Indices.size()));
        uint32_t out = sub.indexStart;
        unlined.clear();
        // A stable partition in place. Lined triangles move down to `out`, which never passes `i`,
        // so no unread index is overwritten; unlined ones wait in the side list. Triangles U L U L
        // become L L U U, with an outlineCount of 6 indices.
        for (uint32_t i = sub.indexStart; i + 3 <= end; i += 3) {
            const uint32_t* t = &Indices[i];
            if (lined(t[0]) || lined(t[1]) || lined(t[2])) {
                // True once a lined triangle really shifts. If the lined ones already come first,
                // the order does not change.
                moved = moved || out != i;
                Indices[out] = t[0];
                Indices[out + 1] = t[1];
                Indices[out + 2] = t[2];
                out += 3;
            } else {
                unlined.insert(unlined.end(), t, t + 3);
            }
        }
        sub.outlineCount = out - sub.indexStart;
        // The unlined triangles fill exactly the gap left behind the lined ones, in their old
        // order. One or two spare indices at the end of a range are not touched.
        std::copy(unlined.begin(), unlined.end(), Indices.begin() + out);
    }
    // With the order unchanged the uploaded indices still hold, so another upload is avoided.
    if (moved) {
        MarkChanged();
    }
}

void Mesh::RecalculateBounds() {
    // Starts from fresh bounds, so they can shrink as well as grow. A mesh without positions keeps
    // the default Bounds.
    bounds = Bounds();
    for (const glm::vec3& p : Positions) {
        bounds.Encapsulate(p);
    }
}

// Sums the face normals at each vertex and normalises the sum. The cross product is as long as
// twice the triangle's area, so larger triangles pull harder on a shared vertex. Vertices that
// merely share a position are not joined here, which leaves hard edges hard.
void Mesh::RecalculateNormals() {
    Normals.assign(Positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
        uint32_t a = Indices[i];
        uint32_t b = Indices[i + 1];
        uint32_t c = Indices[i + 2];
        // A triangle pointing outside the positions is skipped, as reading it would run off the
        // array.
        if (a >= Positions.size() || b >= Positions.size() || c >= Positions.size()) {
            continue;
        }
        glm::vec3 face = glm::cross(Positions[b] - Positions[a], Positions[c] - Positions[a]);
        Normals[a] += face;
        Normals[b] += face;
        Normals[c] += face;
    }
    for (glm::vec3& n : Normals) {
        float length = glm::length(n);
        // A vertex used by no triangle, or whose faces cancel out, gets +Y rather than a division
        // by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    // The positions are untouched, so the bounds need no new pass, unlike in MarkChanged().
    Changed();
}

// Works in two passes: sum the normals by position, then give every vertex at that position the
// same direction. The results replace any outline normals already there, including lengths set to
// weight the line.
void Mesh::ComputeOutlineNormals() {
    if (Normals.size() != Positions.size()) {
        RecalculateNormals();
    }
    struct KeyHash {
        size_t operator()(const glm::ivec3& k) const {
            return (static_cast<size_t>(k.x) * 73856093u) ^ (static_cast<size_t>(k.y) * 19349663u) ^
                   (static_cast<size_t>(k.z) * 83492791u);
        }
    };
    // Vertices closer than a tenth of a millimetre are one corner.
    auto key = [](const glm::vec3& p) { return glm::ivec3(glm::round(p * 10000.0f)); };
    // Positions share a sum when they round to the same grid cell: x values of 1.00002 and 1.00004
    // both give 10000, while 1.00006 gives 10001.
    std::unordered_map<glm::ivec3, glm::vec3, KeyHash> sums;
    sums.reserve(Positions.size());
    for (size_t i = 0; i < Positions.size(); ++i) {
        sums[key(Positions[i])] += Normals[i];
    }
    OutlineNormals.resize(Positions.size());
    for (size_t i = 0; i < Positions.size(); ++i) {
        glm::vec3 sum = sums[key(Positions[i])];
        float length = glm::length(sum);
        // At a box corner the normals +X, +Y and +Z sum to (1, 1, 1), which becomes about 0.577 on
        // each axis. Opposite normals, as on a two-sided sheet, cancel to nothing, and each vertex
        // then keeps its own.
        OutlineNormals[i] = length > 1e-12f ? sum / length : Normals[i];
    }
    Changed();
}

void Mesh::MarkChanged() {
    // This test comes before the bounds are refreshed, so that streams put back by hand are
    // measured too.
    if (streamsGone && !Positions.empty()) { // streams put back by hand: they are this mesh's own now
        streamsGone = false;
        // Without a rebuild function, Upload() no longer releases the streams after sending them.
        rebuild = nullptr;
    }
    if (!streamsGone) { // else only the indices changed: the positions, so the bounds, are as they were
        RecalculateBounds();
    }
    Changed();
}

void Mesh::SetRebuild(std::function<void(Mesh&)> made) {
    // Has to come first: if the streams are gone, the old function is the one that can bring them
    // back. An empty `made` therefore leaves a mesh that holds its streams for good.
    EnsureStreams();
    rebuild = std::move(made);
}

// Call it only with a rebuild function set, as EnsureStreams() calls that function without a
// check.
void Mesh::ReleaseStreams() {
    UpdateTraits(); // kept for the draws: the streams they are worked out from go
    // The count and the skinned flag are read while streamsGone is still false; after that,
    // IsSkinned() would answer with the stored value instead of looking at the streams.
    goneVertices = Positions.size();
    goneSkinned = IsSkinned();
    // Swapped out, not cleared: `stream = {}` assigns an empty list and keeps the block.
    auto free = [](auto& stream) { std::remove_reference_t<decltype(stream)>().swap(stream); };
    free(Positions);
    free(Normals);
    free(Uvs);
    free(Colors);
    free(Emissions);
    free(Joints);
    free(Weights);
    free(OutlineNormals);
    streamsGone = true;
}

void Mesh::EnsureStreams() {
    if (!streamsGone) {
        return;
    }
    // Built in a separate mesh, from which just the vertex streams are taken. This mesh's indices
    // and sub-meshes stay, as they may have been edited since the release.
    Mesh made;
    rebuild(made);
    // A different count is logged, and the new streams are taken all the same.
    if (made.Positions.size() != goneVertices) {
        Log::Error("Failed to make mesh '" + Name + "' again: " + std::to_string(made.Positions.size()) +
                   " vertices instead of " + std::to_string(goneVertices) + ".");
    }
    Positions = std::move(made.Positions);
    Normals = std::move(made.Normals);
    Uvs = std::move(made.Uvs);
    Colors = std::move(made.Colors);
    Emissions = std::move(made.Emissions);
    Joints = std::move(made.Joints);
    Weights = std::move(made.Weights);
    OutlineNormals = std::move(made.OutlineNormals);
    // No change is marked: the streams are meant to equal those released, so the traits, the
    // bounds and the uploaded copies stay valid.
    streamsGone = false;
}

// Changes capacity, not content, so no change is marked. The standard treats shrink_to_fit as a
// request that the library may decline.
void Mesh::TrimToSize() {
    Positions.shrink_to_fit();
    Normals.shrink_to_fit();
    Uvs.shrink_to_fit();
    Colors.shrink_to_fit();
    Emissions.shrink_to_fit();
    Joints.shrink_to_fit();
    Weights.shrink_to_fit();
    OutlineNormals.shrink_to_fit();
    Indices.shrink_to_fit();
    SubMeshes.shrink_to_fit();
}

// Six separate quads make 24 vertices and 36 indices. For a size of (2, 4, 6), h is (1, 2, 3), and
// the +X face sits at x = 1, spanning z from -3 to 3 and y from -2 to 2.
std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = "Box";
    glm::vec3 h = size * 0.5f;
    AddQuad(*mesh, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
    AddQuad(*mesh, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {-1, 0, 0});
    AddQuad(*mesh, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
    AddQuad(*mesh, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, -1, 0});
    AddQuad(*mesh, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    AddQuad(*mesh, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    // Each corner exists three times with three different normals; this gives the copies one
    // shared outline direction, so the hull does not split along the edges.
    mesh->ComputeOutlineNormals();
    mesh->MarkChanged();
    return mesh;
}

// One quad, a single-sided sheet. It gets no outline normals, so Upload() points that attribute at
// the ordinary normals.
std::shared_ptr<Mesh> Mesh::Plane(const glm::vec2& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = "Plane";
    AddQuad(*mesh, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, 0, size.y * 0.5f}, {0, 1, 0});
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(const glm::vec2& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = "Quad";
    AddQuad(*mesh, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
    mesh->MarkChanged();
    return mesh;
}

// A grid of rings + 1 rows by segments + 1 columns. The last column repeats the first position so
// that u can reach 1 at the seam instead of wrapping back. The defaults of 24 and 16 give 425
// vertices and 720 triangles.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = "Sphere";
    // Fewer than 3 segments or 2 rings would enclose no volume, and zero would divide by zero
    // below.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // The unit direction serves as the normal and, scaled by the radius, as the position.
            // Row 0 is the +Y pole with v = 1, and the last row is the -Y pole with v = 0.
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh->Positions.push_back(n * radius);
            mesh->Normals.push_back(n);
            mesh->Uvs.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
        }
    }
    auto at = [segments](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // All vertices of the first and last rows meet at a pole, so one of the two triangles
            // in each cell there would have no area. It is left out at either end.
            if (r != 0) {
                mesh->Indices.insert(mesh->Indices.end(), {at(r, s), at(r + 1, s), at(r, s + 1)});
            }
            if (r != rings - 1) {
                mesh->Indices.insert(mesh->Indices.end(), {at(r, s + 1), at(r + 1, s), at(r + 1, s + 1)});
            }
        }
    }
    FaceOutwards(*mesh);
    mesh->ComputeOutlineNormals();
    mesh->MarkChanged();
    return mesh;
}

// The side and the two caps have separate vertices, so the rim keeps a hard edge in shading. With
// 24 segments that makes 50 side vertices and 26 per cap, 102 in all.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = "Cylinder";
    segments = std::max(segments, 3);
    float half = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
        float u = static_cast<float>(s) / segments;
        mesh->Positions.push_back(n * radius + glm::vec3(0, -half, 0));
        mesh->Positions.push_back(n * radius + glm::vec3(0, half, 0));
        mesh->Normals.push_back(n);
        mesh->Normals.push_back(n);
        mesh->Uvs.emplace_back(u, 0.0f);
        mesh->Uvs.emplace_back(u, 1.0f);
    }
    for (int s = 0; s < segments; ++s) {
        // The side vertices alternate bottom and top, so b and b + 1 form one vertical edge, and b
        // + 2 and b + 3 the next.
        auto b = static_cast<uint32_t>(s * 2);
        mesh->Indices.insert(mesh->Indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? -half : half;
        glm::vec3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
        auto center = static_cast<uint32_t>(mesh->Positions.size());
        mesh->Positions.emplace_back(0, y, 0);
        mesh->Normals.push_back(n);
        mesh->Uvs.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            mesh->Positions.emplace_back(std::cos(phi) * radius, y, std::sin(phi) * radius);
            mesh->Normals.push_back(n);
            mesh->Uvs.emplace_back(std::cos(phi) * 0.5f + 0.5f, std::sin(phi) * 0.5f + 0.5f);
        }
        for (int s = 0; s < segments; ++s) {
            // The rim follows directly after the centre vertex. It has segments + 1 entries, so
            // first + 1 exists for the last segment too.
            auto first = center + 1 + static_cast<uint32_t>(s);
            mesh->Indices.insert(mesh->Indices.end(), {center, first, first + 1});
        }
    }
    FaceOutwards(*mesh);
    // Joins side and cap at the rim: a side normal of +X and a cap normal of +Y give an outline
    // direction halfway between them.
    mesh->ComputeOutlineNormals();
    mesh->MarkChanged();
    return mesh;
}

int Mesh::SkinInfluences() const {
    UpdateTraits();
    return skinInfluences;
}

bool Mesh::HasEmission() const {
    UpdateTraits();
    return emissive;
}

void Mesh::UpdateTraits() const {
    if (traitsVersion == Version()) {
        return;
    }
    // Recorded before the early returns below, so each way out counts as done for this version.
    traitsVersion = Version();
    if (streamsGone) {
        return; // only the indices changed since the streams went: the traits are theirs still
    }
    const size_t count = Positions.size();
    // The fourth component is ignored: a stream with zero rgb counts as having no light.
    emissive = Emissions.size() == count &&
               std::any_of(Emissions.begin(), Emissions.end(),
                           [](const glm::vec4& e) { return e.x != 0.0f || e.y != 0.0f || e.z != 0.0f; });
    if (!IsSkinned() || Weights.size() != count) {
        skinInfluences = 0;
        return;
    }
    // Starts at the cheapest answer and is only raised from there. Weights of (1, 0, 0, 0) keep it
    // at 1, (0.9, 0, 0, 0) or (0.5, 0.5, 0, 0) raise it to 2, and (0.5, 0.3, 0.2, 0) makes it 4,
    // where the search can stop.
    skinInfluences = 1;
    for (const glm::vec4& w : Weights) {
        const int used = (w.x != 0.0f) + (w.y != 0.0f) + (w.z != 0.0f) + (w.w != 0.0f);
        if (used > 2) {
            skinInfluences = 4;
            return;
        }
        // One joint but not all of it (or none): the weighted path keeps what the full one draws.
        const float single = w.x + w.y + w.z + w.w;
        // The exact comparison with 1 matters for a vertex with at most one weight in use, so no
        // rounding from adding several weights can upset it.
        if (used == 2 || single != 1.0f) {
            skinInfluences = 2;
        }
    }
}

void Mesh::Upload(unsigned vertexArray, unsigned vertexBuffer, unsigned indexBuffer, bool verticesThere) {
    // The vertices are already in the target buffer, so the index list alone is sent and the
    // streams need not be made again. The vertex array is bound first because it records the index
    // buffer binding.
    if (streamsGone && verticesThere) {
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(Bytes(Indices.size(), sizeof(uint32_t))), Indices.data(),
                     GL_STATIC_DRAW);
        return;
    }
    EnsureStreams();
    // Runs before the traits are read, as filling in the normals marks a change of its own.
    if (Normals.size() != Positions.size()) {
        RecalculateNormals();
    }
    size_t count = Positions.size();
    // An optional stream whose size does not match the vertex count is left out of the upload.
    bool hasUv = Uvs.size() == count;
    bool hasColor = Colors.size() == count;
    const int influences = SkinInfluences();
    bool hasSkin = influences > 0;
    bool hasOutline = OutlineNormals.size() == count;
    bool hasEmission = HasEmission();

    // The skin as the program of `influences` joints reads it: the joints in use first (with their weights;
    // a rigid skin has none, its one joint weighs 1), as bytes while they fit (a combined mesh has at most
    // 56).
    std::vector<glm::u8vec4> smallJoints;
    std::vector<glm::u16vec4> packedJoints;
    std::vector<float> packedWeights;
    if (hasSkin) {
        uint16_t largest = 0;
        for (const glm::u16vec4& j : Joints) {
            // Looks at all four slots, including those without weight. An index of 255 still fits
            // a byte; 256 keeps the whole stream at 16 bits.
            largest = std::max({largest, j.x, j.y, j.z, j.w});
        }
        packedJoints.resize(count, glm::u16vec4(0));
        if (influences == 2) {
            packedWeights.assign(count * 2, 0.0f);
        }
        for (size_t v = 0; v < count; ++v) {
            // With four joints the order is kept, because the weights are then sent straight from
            // Weights and must line up.
            if (influences == 4) {
                packedJoints[v] = Joints[v];
                continue;
            }
            int slot = 0;
            // Moves the joints in use to the front. Joints (5, 8, 2, 9) with weights (0, 0.7, 0,
            // 0.3) become joints (8, 9, 0, 0) with weights (0.7, 0.3). Slots left over stay at
            // joint 0, and in the two-joint layout with weight 0.
            for (int k = 0; k < 4 && slot < influences; ++k) {
                if (Weights[v][k] != 0.0f) {
                    packedJoints[v][slot] = Joints[v][k];
                    if (influences == 2) {
                        packedWeights[v * 2 + static_cast<size_t>(slot)] = Weights[v][k];
                    }
                    ++slot;
                }
            }
        }
        if (largest < 256) {
            smallJoints.reserve(count);
            for (const glm::u16vec4& j : packedJoints) {
                smallJoints.emplace_back(j);
            }
        }
    }
    const size_t jointBytes = smallJoints.empty() ? sizeof(glm::u16vec4) : sizeof(glm::u8vec4);
    const std::vector<glm::i16vec4> shortNormals = Snorm16(Normals);
    const std::vector<glm::i16vec4> shortOutlines =
        hasOutline ? Snorm16(OutlineNormals) : std::vector<glm::i16vec4>();
    const std::vector<glm::u16vec4> shortColors = hasColor ? Unorm16(Colors) : std::vector<glm::u16vec4>();
    // The sizes follow from the same emptiness test that the upload uses later, so the reserved
    // blocks and the data sent agree.
    const size_t normalBytes = shortNormals.empty() ? sizeof(glm::vec3) : sizeof(glm::i16vec4);
    const size_t outlineBytes = shortOutlines.empty() ? sizeof(glm::vec3) : sizeof(glm::i16vec4);
    const size_t colorBytes = shortColors.empty() ? sizeof(glm::vec4) : sizeof(glm::u16vec4);
    const int weightComponents = influences == 4 ? 4 : (influences == 2 ? 2 : 0);

    // One buffer, one block per stream.
    size_t offsets[8] = {};
    size_t total = 0;
    // Hands out consecutive blocks. With 100 vertices, positions take bytes 0 to 1199, 16-bit
    // normals 1200 to 1999, and UVs start at 2000.
    auto reserve = [&total](size_t bytes) {
        size_t at = total;
        total += bytes;
        return at;
    };
    offsets[VertexLayout::POSITION] = reserve(Bytes(count, sizeof(glm::vec3)));
    offsets[VertexLayout::NORMAL] = reserve(Bytes(count, normalBytes));
    // A missing stream gets offset 0, which is not used: its attribute is switched off below, or
    // for outline normals pointed at the normals.
    offsets[VertexLayout::UV] = hasUv ? reserve(Bytes(count, sizeof(glm::vec2))) : 0;
    offsets[VertexLayout::COLOR] = hasColor ? reserve(Bytes(count, colorBytes)) : 0;
    offsets[VertexLayout::JOINTS] = hasSkin ? reserve(Bytes(count, jointBytes)) : 0;
    offsets[VertexLayout::WEIGHTS] =
        weightComponents > 0 ? reserve(Bytes(count, sizeof(float) * static_cast<size_t>(weightComponents)))
                             : 0;
    offsets[VertexLayout::OUTLINE_NORMAL] = hasOutline ? reserve(Bytes(count, outlineBytes)) : 0;
    offsets[VertexLayout::EMISSION] = hasEmission ? reserve(Bytes(count, sizeof(glm::vec4))) : 0;

    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Null data allocates the full size; the blocks are then filled one by one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
    auto upload = [](size_t offset, size_t bytes, const void* data) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    };
    // 16-bit streams keep four values a vertex (a fourth unused for a direction), so each starts aligned.
    auto attribute = [](unsigned location, int components, GLenum type, size_t offset,
                        bool normalized = false) {
        // A direction reads 3 components, 6 bytes, from entries of 8, so the step has to be given.
        // For the other streams 0 means tightly packed.
        const GLsizei stride = normalized ? static_cast<GLsizei>(4 * sizeof(uint16_t)) : 0;
        glEnableVertexAttribArray(location);
        // With a buffer bound, the pointer argument is a byte offset into it. This call also hands
        // integer joints to the shader as floats.
        glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    };
    // A 16-bit stream when it had one, else the floats.
    auto stream = [&](unsigned location, const auto& small, GLenum smallType, int components,
                      const void* floats, size_t floatBytes) {
        if (!small.empty()) {
            upload(offsets[location], Bytes(count, 4 * sizeof(uint16_t)), small.data());
            attribute(location, components, smallType, offsets[location], true);
        } else {
            upload(offsets[location], Bytes(count, floatBytes), floats);
            attribute(location, components, GL_FLOAT, offsets[location]);
        }
    };
    upload(offsets[VertexLayout::POSITION], Bytes(count, sizeof(glm::vec3)), Positions.data());
    attribute(VertexLayout::POSITION, 3, GL_FLOAT, offsets[VertexLayout::POSITION]);
    stream(VertexLayout::NORMAL, shortNormals, GL_SHORT, 3, Normals.data(), sizeof(glm::vec3));
    if (hasUv) {
        upload(offsets[VertexLayout::UV], Bytes(count, sizeof(glm::vec2)), Uvs.data());
        attribute(VertexLayout::UV, 2, GL_FLOAT, offsets[VertexLayout::UV]);
    } else {
        // The vertex array may have been filled before with this stream present, so the attribute
        // is switched off explicitly, here and in the branches like it.
        glDisableVertexAttribArray(VertexLayout::UV);
    }
    if (hasColor) {
        stream(VertexLayout::COLOR, shortColors, GL_UNSIGNED_SHORT, 4, Colors.data(), sizeof(glm::vec4));
    } else {
        glDisableVertexAttribArray(VertexLayout::COLOR);
    }
    if (hasSkin) {
        if (smallJoints.empty()) {
            upload(offsets[VertexLayout::JOINTS], Bytes(count, jointBytes), packedJoints.data());
            attribute(VertexLayout::JOINTS, 4, GL_UNSIGNED_SHORT, offsets[VertexLayout::JOINTS]);
        } else {
            upload(offsets[VertexLayout::JOINTS], Bytes(count, jointBytes), smallJoints.data());
            attribute(VertexLayout::JOINTS, 4, GL_UNSIGNED_BYTE, offsets[VertexLayout::JOINTS]);
        }
    } else {
        glDisableVertexAttribArray(VertexLayout::JOINTS);
    }
    if (weightComponents == 4) {
        upload(offsets[VertexLayout::WEIGHTS], Bytes(count, sizeof(glm::vec4)), Weights.data());
        attribute(VertexLayout::WEIGHTS, 4, GL_FLOAT, offsets[VertexLayout::WEIGHTS]);
    } else if (weightComponents > 0) {
        // packedWeights already holds two floats per vertex, so its own size is the count of
        // floats to send.
        upload(offsets[VertexLayout::WEIGHTS], Bytes(packedWeights.size(), sizeof(float)),
               packedWeights.data());
        attribute(VertexLayout::WEIGHTS, weightComponents, GL_FLOAT, offsets[VertexLayout::WEIGHTS]);
    } else {
        glDisableVertexAttribArray(VertexLayout::WEIGHTS);
    }
    if (hasOutline) {
        stream(VertexLayout::OUTLINE_NORMAL, shortOutlines, GL_SHORT, 3, OutlineNormals.data(),
               sizeof(glm::vec3));
    } else {
        // Without outline normals the attribute reads the block of ordinary normals, in whichever
        // format they were stored, and costs no extra memory.
        attribute(VertexLayout::OUTLINE_NORMAL, 3, shortNormals.empty() ? GL_FLOAT : GL_SHORT,
                  offsets[VertexLayout::NORMAL], !shortNormals.empty());
    }
    if (hasEmission) {
        upload(offsets[VertexLayout::EMISSION], Bytes(count, sizeof(glm::vec4)), Emissions.data());
        attribute(VertexLayout::EMISSION, 4, GL_FLOAT, offsets[VertexLayout::EMISSION]);
    } else {
        glDisableVertexAttribArray(VertexLayout::EMISSION);
    }
    // Bound while the vertex array is still bound, which is how the array comes to remember its
    // index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Bytes(Indices.size(), sizeof(uint32_t))),
                 Indices.data(), GL_STATIC_DRAW);
    // Comes last: glBufferSubData has copied the data by the time it returns, so the CPU streams
    // can go.
    if (rebuild) {
        ReleaseStreams();
    }
}

} // namespace engine
