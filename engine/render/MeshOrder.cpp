/*
 * Rewrites a mesh's index list so that it draws with less waste, leaving the vertices as they are.
 * One pass sorts connected pieces by distance from an eye, one removes pieces that no view shows,
 * and one removes or reclassifies single triangles by how they face a set of eye positions. The
 * first two find pieces by union-find over shared vertices, with a vertex index standing for its
 * piece. All three work per sub-mesh and keep its outlined triangles as a prefix counted by
 * outlineCount, so triangles never cross that boundary without the count following.
 */
#include "engine/render/MeshOrder.h"

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace engine {
namespace {

// Finds the vertex that stands for v's piece, shortening the chain as it walks: with 5 -> 3 -> 1,
// asking for 5 links 5 straight to 1 and returns 1. It writes to `parent` even when used as a
// lookup, and ends only because a root is its own parent.
uint32_t Root(std::vector<uint32_t>& parent, uint32_t v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

// Orders the triangles of indices [begin, end) by the mean distance of their piece's triangle centres.
void SortRange(Mesh& mesh, uint32_t begin, uint32_t end, const glm::vec3& eye, std::vector<uint32_t>& parent,
               std::vector<glm::vec2>& sums) {
    const uint32_t count = (end - begin) / 3;
    if (count < 2) {
        return;
    }
    // Resets just the vertices this range uses. The two arrays are shared by all ranges of the
    // mesh, so links and sums left by an earlier range would otherwise join pieces or skew their
    // means here.
    for (uint32_t i = begin; i < begin + count * 3; ++i) {
        parent[mesh.Indices[i]] = mesh.Indices[i];
        sums[mesh.Indices[i]] = glm::vec2(0.0f);
    }
    for (uint32_t t = 0; t < count; ++t) {
        const uint32_t* index = &mesh.Indices[begin + t * 3];
        const uint32_t root = Root(parent, index[0]);
        // `root` is still a root after this link, but the third corner may already belong to the
        // same piece; linking a root to itself is harmless.
        parent[Root(parent, index[1])] = root;
        parent[Root(parent, index[2])] = Root(parent, root);
    }
    std::vector<float> keys(count);
    for (uint32_t t = 0; t < count; ++t) {
        const uint32_t* index = &mesh.Indices[begin + t * 3];
        const glm::vec3 centre =
            (mesh.Positions[index[0]] + mesh.Positions[index[1]] + mesh.Positions[index[2]]) / 3.0f;
        // x gathers the distances and y the number of triangles, both at the piece's root, so this
        // needs the finished joins from the loop above.
        sums[Root(parent, index[0])] += glm::vec2(glm::distance(centre, eye), 1.0f);
    }
    for (uint32_t t = 0; t < count; ++t) {
        const glm::vec2& sum = sums[Root(parent, mesh.Indices[begin + t * 3])];
        // Every triangle of a piece gets the same key. A piece with centres at 4 and 8 has key 6
        // and goes after one with a single centre at 5, although it holds the nearest triangle.
        keys[t] = sum.x / sum.y;
    }
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so triangles within a piece keep their relative order.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](uint32_t x, uint32_t y) { return keys[x] < keys[y]; });
    // Gathered in a separate buffer, because writing in place would overwrite triangles that are
    // still to be copied.
    std::vector<uint32_t> sorted;
    sorted.reserve(static_cast<size_t>(count) * 3);
    for (uint32_t t : order) {
        const uint32_t* index = &mesh.Indices[begin + t * 3];
        sorted.insert(sorted.end(), index, index + 3);
    }
    std::copy(sorted.begin(), sorted.end(), mesh.Indices.begin() + begin);
}

} // namespace

// Reads Joints[v] and Weights[v] unchecked, so callers must first know that the mesh is skinned.
// An influence of zero weight is ignored, and a joint beyond the end of `moving` counts as still.
bool MeshOrder::FollowsMovingJoint(const Mesh& mesh, uint32_t v, const std::vector<bool>& moving) {
    for (int j = 0; j < 4; ++j) {
        const size_t joint = mesh.Joints[v][j];
        if (mesh.Weights[v][j] > 0.0f && joint < moving.size() && moving[joint]) {
            return true;
        }
    }
    return false;
}

void MeshOrder::NearFirst(Mesh& mesh, const glm::vec3& eye) {
    mesh.EnsureStreams(); // a combined mesh lets its streams go once drawn (Mesh::SetRebuild)
    const auto vertices = static_cast<uint32_t>(mesh.Positions.size());
    // One index out of range abandons the whole pass, since the steps below index the vertex
    // arrays without checks.
    if (mesh.Indices.empty() || std::any_of(mesh.Indices.begin(), mesh.Indices.end(),
                                            [vertices](uint32_t i) { return i >= vertices; })) {
        return;
    }
    std::vector<uint32_t> parent(vertices);
    std::vector<glm::vec2> sums(vertices);
    for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
        const SubMesh sub = mesh.GetSubMesh(s);
        const uint32_t end =
            std::min<uint32_t>(sub.indexStart + sub.indexCount, static_cast<uint32_t>(mesh.Indices.size()));
        // Also keeps the unsigned subtraction below from wrapping when a sub-mesh starts past the
        // end of the index list.
        if (sub.indexStart >= end) {
            continue;
        }
        const uint32_t lined = std::min(sub.outlineCount, end - sub.indexStart);
        // The outlined and plain parts are sorted apart, so the outlined prefix keeps its length.
        // Pieces are joined within one part only: a piece spanning both gets a separate mean in
        // each.
        SortRange(mesh, sub.indexStart, sub.indexStart + lined, eye, parent, sums);
        SortRange(mesh, sub.indexStart + lined, end, eye, parent, sums);
    }
    mesh.MarkChanged();
}

// Judges whole pieces, joined across sub-meshes, by one sphere round each, and returns the number
// of triangles removed. `mightSee` must be set, as calling an empty std::function throws.
size_t MeshOrder::DropUnseen(Mesh& mesh, const std::function<bool(const glm::vec3&, float)>& mightSee,
                             const std::vector<bool>& moving) {
    mesh.EnsureStreams(); // a combined mesh lets its streams go once drawn (Mesh::SetRebuild)
    const auto vertices = static_cast<uint32_t>(mesh.Positions.size());
    if (mesh.Indices.empty() || std::any_of(mesh.Indices.begin(), mesh.Indices.end(),
                                            [vertices](uint32_t i) { return i >= vertices; })) {
        return 0;
    }
    std::vector<uint32_t> parent(vertices);
    std::iota(parent.begin(), parent.end(), 0u);
    const size_t triangles = mesh.Indices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* index = &mesh.Indices[t * 3];
        const uint32_t root = Root(parent, index[0]);
        parent[Root(parent, index[1])] = root;
        parent[Root(parent, index[2])] = Root(parent, root);
    }
    // Per piece (by its root vertex): its bounds, then whether it stays.
    std::vector<Bounds> bounds(vertices);
    std::vector<uint8_t> stays(vertices, 0);
    const bool skinned = mesh.IsSkinned() && mesh.Weights.size() == vertices;
    for (size_t i = 0; i < mesh.Indices.size(); ++i) {
        const uint32_t v = mesh.Indices[i];
        const uint32_t root = Root(parent, v);
        bounds[root].Encapsulate(mesh.Positions[v]);
        // One vertex on a moving joint keeps its whole piece, because bounds taken from the stored
        // positions say nothing of where the joint carries it.
        if (skinned && !moving.empty() && FollowsMovingJoint(mesh, v, moving)) {
            stays[root] = 1;
        }
    }
    std::vector<uint8_t> asked(vertices, 0);
    for (size_t i = 0; i < mesh.Indices.size(); ++i) {
        const uint32_t root = Root(parent, mesh.Indices[i]);
        // Asks once per piece, however many indices lead to its root.
        if (asked[root] != 0) {
            continue;
        }
        asked[root] = 1;
        if (stays[root] == 0) {
            const glm::vec3 centre = bounds[root].Center();
            stays[root] = mightSee(centre, glm::length(bounds[root].Extents())) ? 1 : 0;
        }
    }
    std::vector<uint32_t> kept;
    kept.reserve(mesh.Indices.size());
    std::vector<SubMesh> subs;
    for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
        const SubMesh sub = mesh.GetSubMesh(s);
        const uint32_t end =
            std::min<uint32_t>(sub.indexStart + sub.indexCount, static_cast<uint32_t>(mesh.Indices.size()));
        SubMesh out{static_cast<uint32_t>(kept.size()), 0, sub.outlineCount};
        uint32_t lined = 0;
        for (uint32_t i = sub.indexStart; i + 3 <= end; i += 3) {
            // One corner is enough: the joins above put all three in the same piece.
            if (stays[Root(parent, mesh.Indices[i])] == 0) {
                continue;
            }
            kept.insert(kept.end(), mesh.Indices.begin() + i, mesh.Indices.begin() + i + 3);
            // Counts the survivors of the outlined prefix. With outlineCount 6 and four triangles
            // at offsets 0, 3, 6 and 9, losing the second leaves an outlineCount of 3 and an
            // indexCount of 9.
            lined += sub.outlineCount != SubMesh::ALL && i - sub.indexStart < sub.outlineCount ? 3 : 0;
        }
        out.indexCount = static_cast<uint32_t>(kept.size()) - out.indexStart;
        if (sub.outlineCount != SubMesh::ALL) {
            out.outlineCount = lined;
        }
        // Pushed even when emptied, so sub-mesh numbers, and whatever is looked up by them, stay
        // valid.
        subs.push_back(out);
    }
    const size_t dropped = (mesh.Indices.size() - kept.size()) / 3;
    if (dropped > 0) {
        mesh.Indices = std::move(kept);
        mesh.SubMeshes = std::move(subs);
        mesh.MarkChanged();
    }
    return dropped;
}

MeshOrder::Trimmed MeshOrder::TrimFacing(Mesh& mesh, const std::vector<glm::vec3>& corners,
                                         const std::vector<glm::vec3>& samples, float minAngle,
                                         const std::vector<bool>& moving) {
    Trimmed trimmed;
    mesh.EnsureStreams(); // a combined mesh lets its streams go once drawn (Mesh::SetRebuild)
    const auto vertices = static_cast<uint32_t>(mesh.Positions.size());
    if (mesh.Indices.empty() || corners.empty() ||
        std::any_of(mesh.Indices.begin(), mesh.Indices.end(),
                    [vertices](uint32_t i) { return i >= vertices; })) {
        return trimmed;
    }
    const bool skinned = mesh.IsSkinned() && mesh.Weights.size() == vertices;
    const bool lines = mesh.OutlineNormals.size() == vertices;
    auto still = [&](uint32_t v) {
        return !skinned || moving.empty() || !FollowsMovingJoint(mesh, v, moving);
    };
    // -1: faces away from every corner; 1: faces every one squarely and is wide enough; 0: either way.
    auto facing = [&](const uint32_t* t) {
        const glm::vec3& a = mesh.Positions[t[0]];
        const glm::vec3& b = mesh.Positions[t[1]];
        const glm::vec3& c = mesh.Positions[t[2]];
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float area2 = glm::length(cross);
        // Slivers have no dependable normal and moving triangles no fixed one, so both are left
        // undecided.
        if (area2 < 1e-12f || !still(t[0]) || !still(t[1]) || !still(t[2])) {
            return 0;
        }
        const glm::vec3 n = cross / area2;
        int away = 0;
        int toward = 0;
        for (const glm::vec3& eye : corners) {
            const float side = glm::dot(n, eye - a);
            away += side < 0.0f ? 1 : 0;
            toward += side > 0.0f ? 1 : 0;
        }
        // The side of a plane varies linearly, so when all corners lie behind it, so does every
        // point of their convex hull. A corner exactly in the plane counts for neither side and
        // leaves the triangle undecided.
        if (away == static_cast<int>(corners.size())) {
            return -1;
        }
        if (toward != static_cast<int>(corners.size())) {
            return 0;
        }
        // Its narrowest altitude, as seen from each sample: foreshortened by the slant, over the distance.
        const float longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
        const float altitude = area2 / longest;
        const glm::vec3 centre = (a + b + c) / 3.0f;
        for (const glm::vec3& eye : samples) {
            const glm::vec3 to = eye - centre;
            const float distance = glm::length(to);
            const float far = distance + longest;
            // Adding the longest edge to the distance underestimates the angle, which errs toward
            // keeping the line. A triangle with sides 3, 4 and 5 has altitude 12 / 5 = 2.4; seen
            // head-on from 20 away it gives 2.4 / 25 = 0.096, and at a slant with cosine 0.5 just
            // 0.048.
            if (distance <= longest || glm::dot(n, to) / distance * altitude / far < minAngle) {
                return 0;
            }
        }
        return 1;
    };
    // A line is drawn if at least one corner has an outline normal of nonzero length. Without a
    // full set of outline normals every triangle counts as lined.
    auto lined = [&](const uint32_t* t) {
        if (!lines) {
            return true;
        }
        for (int k = 0; k < 3; ++k) {
            if (glm::dot(mesh.OutlineNormals[t[k]], mesh.OutlineNormals[t[k]]) > 0.0f) {
                return true;
            }
        }
        return false;
    };
    std::vector<uint32_t> kept;
    kept.reserve(mesh.Indices.size());
    std::vector<SubMesh> subs;
    for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
        const SubMesh sub = mesh.GetSubMesh(s);
        const uint32_t end =
            std::min<uint32_t>(sub.indexStart + sub.indexCount, static_cast<uint32_t>(mesh.Indices.size()));
        SubMesh out{static_cast<uint32_t>(kept.size()), 0, sub.outlineCount};
        if (sub.outlineCount == SubMesh::ALL) {
            // The outline pass draws all of it, the unlined triangles' backs too: left as it is.
            kept.insert(kept.end(), mesh.Indices.begin() + sub.indexStart, mesh.Indices.begin() + end);
            out.indexCount = end - sub.indexStart;
            subs.push_back(out);
            continue;
        }
        const uint32_t linedEnd = std::min(end, sub.indexStart + sub.outlineCount);
        std::vector<uint32_t> unlined;
        for (uint32_t i = sub.indexStart; i + 3 <= end; i += 3) {
            const uint32_t* t = &mesh.Indices[i];
            const bool inLined = i < linedEnd;
            const int face = facing(t);
            // Triangles without a line are dropped when facing away, and otherwise join the plain
            // part. Lined ones facing away must stay, since the outline pass draws their backs;
            // those squarely facing every eye lose only their place in the outlined prefix.
            if (!inLined || !lined(t)) {
                if (face < 0) {
                    ++trimmed.dropped;
                } else {
                    unlined.insert(unlined.end(), t, t + 3);
                }
            } else if (face > 0) {
                ++trimmed.unlined;
                unlined.insert(unlined.end(), t, t + 3);
            } else {
                kept.insert(kept.end(), t, t + 3);
            }
        }
        // Taken before the plain triangles are appended, so it covers just the prefix. From three
        // lined and two plain triangles, unlining one and dropping one leaves outlineCount 6 and
        // indexCount 12.
        const auto linedCount = static_cast<uint32_t>(kept.size()) - out.indexStart;
        kept.insert(kept.end(), unlined.begin(), unlined.end());
        out.indexCount = static_cast<uint32_t>(kept.size()) - out.indexStart;
        out.outlineCount = linedCount;
        subs.push_back(out);
    }
    // Triangles moved out of the prefix for having no outline normals are not counted, so on their
    // own they do not cause the new lists to be stored.
    if (trimmed.dropped > 0 || trimmed.unlined > 0) {
        mesh.Indices = std::move(kept);
        mesh.SubMeshes = std::move(subs);
        mesh.MarkChanged();
    }
    return trimmed;
}

} // namespace engine
