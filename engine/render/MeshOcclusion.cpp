#include "engine/render/MeshOcclusion.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshOrder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>

namespace engine {
namespace {

constexpr float PLANE_EPSILON = 1e-4f;
// How many times a triangle is halved (each time into four) to find the occluder of each piece.
constexpr int MAX_SPLITS = 6;
// How many pieces of one triangle are tried at most before it is kept.
constexpr int MAX_PIECES = 1024;

// A convex flat face: its plane (n . x = d), a frame in it and its outline there, counter-clockwise.
struct Occluder {
    glm::vec3 normal{0.0f};
    float offset = 0.0f;
    glm::vec3 origin{0.0f}, u{0.0f}, v{0.0f};
    std::vector<glm::vec2> hull;
    std::vector<glm::vec3> edges; // per edge of the hull: its inward unit normal (x, y) and offset (z)
    float area = 0.0f;
    // Seen from the first eye: the direction to its bounding sphere and the cosine of the cone round it.
    glm::vec3 toward{0.0f};
    float cone = -1.0f;
};

float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; counter-clockwise, no repeated point.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        return {};
    }
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const glm::vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) {
            --k;
        }
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

float HullArea(const std::vector<glm::vec2>& hull) {
    float twice = 0.0f;
    for (size_t i = 0; i < hull.size(); ++i) {
        const glm::vec2& a = hull[i];
        const glm::vec2& b = hull[(i + 1) % hull.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// Whether `p` (in the occluder's frame) lies inside its outline by at least `margin`.
bool Inside(const Occluder& o, const glm::vec2& p, float margin) {
    for (const glm::vec3& e : o.edges) {
        if (e.x * p.x + e.y * p.y - e.z < margin) {
            return false;
        }
    }
    return true;
}

// The radius round `centre` of the triangle `p` with each corner widened by its cube of half-side r.
float Extent(const std::array<glm::vec3, 3>& p, const std::array<float, 3>& r, const glm::vec3& centre) {
    float extent = 0.0f;
    for (int k = 0; k < 3; ++k) {
        extent = std::max(extent, glm::distance(centre, p[k]) + r[k] * 1.7321f);
    }
    return extent;
}

uint32_t Root(std::vector<uint32_t>& parent, uint32_t t) {
    while (parent[t] != t) {
        parent[t] = parent[parent[t]];
        t = parent[t];
    }
    return t;
}

} // namespace

size_t MeshOcclusion::DropHidden(Mesh& mesh, const std::vector<glm::vec3>& corners, const Options& options) {
    mesh.EnsureStreams(); // a combined mesh lets its streams go once drawn (Mesh::SetRebuild)
    const auto vertices = static_cast<uint32_t>(mesh.Positions.size());
    if (mesh.Indices.size() < 3 || corners.empty() ||
        std::any_of(mesh.Indices.begin(), mesh.Indices.end(),
                    [vertices](uint32_t i) { return i >= vertices; })) {
        return 0;
    }
    const bool skinned = mesh.IsSkinned() && mesh.Weights.size() == vertices;
    auto still = [&](uint32_t v) {
        return !skinned || options.moving.empty() || !MeshOrder::FollowsMovingJoint(mesh, v, options.moving);
    };
    const auto triangles = static_cast<uint32_t>(mesh.Indices.size() / 3);
    // Per triangle: its sub-mesh, whether the outline pass draws it, whether it stays put.
    std::vector<uint32_t> subOf(triangles, 0);
    std::vector<uint8_t> lined(triangles, 0);
    std::vector<uint8_t> fixed(triangles, 0);
    const bool lines = mesh.OutlineNormals.size() == vertices;
    for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
        const SubMesh sub = mesh.GetSubMesh(s);
        const uint32_t end = std::min<uint32_t>(sub.indexStart + sub.indexCount, triangles * 3);
        for (uint32_t i = sub.indexStart; i + 3 <= end; i += 3) {
            const uint32_t t = i / 3;
            subOf[t] = static_cast<uint32_t>(s);
            const uint32_t* index = &mesh.Indices[i];
            bool hasLine = !lines;
            for (int k = 0; k < 3; ++k) {
                hasLine =
                    hasLine || glm::dot(mesh.OutlineNormals[index[k]], mesh.OutlineNormals[index[k]]) > 0.0f;
            }
            lined[t] = (sub.outlineCount == SubMesh::ALL || i - sub.indexStart < sub.outlineCount) && hasLine;
            fixed[t] = still(index[0]) && still(index[1]) && still(index[2]);
        }
    }
    auto occluding = [&](uint32_t t) {
        return fixed[t] != 0 &&
               (options.occludingSubMeshes.empty() ||
                (subOf[t] < options.occludingSubMeshes.size() && options.occludingSubMeshes[subOf[t]]));
    };

    // Flat runs: triangles of one plane joined by shared edges.
    std::vector<glm::vec3> normals(triangles, glm::vec3(0.0f));
    std::vector<float> areas(triangles, 0.0f);
    for (uint32_t t = 0; t < triangles; ++t) {
        const uint32_t* index = &mesh.Indices[t * 3];
        const glm::vec3 cross = glm::cross(mesh.Positions[index[1]] - mesh.Positions[index[0]],
                                           mesh.Positions[index[2]] - mesh.Positions[index[0]]);
        areas[t] = 0.5f * glm::length(cross);
        if (areas[t] > 1e-9f) {
            normals[t] = cross / (2.0f * areas[t]);
        }
    }
    // Only a triangle whose front every eye sees (so it is drawn for all of them) can be part of one.
    std::vector<uint8_t> candidate(triangles, 0);
    for (uint32_t t = 0; t < triangles; ++t) {
        const glm::vec3& a = mesh.Positions[mesh.Indices[t * 3]];
        candidate[t] = occluding(t) && areas[t] > 1e-9f &&
                       std::all_of(corners.begin(), corners.end(),
                                   [&](const glm::vec3& c) { return glm::dot(normals[t], c - a) > 0.0f; });
    }
    std::vector<std::pair<uint64_t, uint32_t>> edges;
    for (uint32_t t = 0; t < triangles; ++t) {
        if (candidate[t] == 0) {
            continue;
        }
        const uint32_t* index = &mesh.Indices[t * 3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = std::min(index[k], index[(k + 1) % 3]);
            const uint32_t b = std::max(index[k], index[(k + 1) % 3]);
            edges.emplace_back((static_cast<uint64_t>(a) << 32) | b, t);
        }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<uint32_t> parent(triangles);
    std::iota(parent.begin(), parent.end(), 0u);
    for (size_t e = 1; e < edges.size(); ++e) {
        if (edges[e].first != edges[e - 1].first) {
            continue;
        }
        const uint32_t t = edges[e].second;
        const uint32_t other = edges[e - 1].second;
        const float offset = glm::dot(normals[t], mesh.Positions[mesh.Indices[t * 3]]);
        const float otherOffset = glm::dot(normals[t], mesh.Positions[mesh.Indices[other * 3]]);
        if (glm::dot(normals[t], normals[other]) > 0.99999f &&
            std::abs(offset - otherOffset) < PLANE_EPSILON) {
            parent[Root(parent, t)] = Root(parent, other);
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> byRun; // (run, triangle)
    for (uint32_t t = 0; t < triangles; ++t) {
        if (candidate[t] != 0) {
            byRun.emplace_back(Root(parent, t), t);
        }
    }
    std::sort(byRun.begin(), byRun.end());
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> runs;
    for (const auto& [run, t] : byRun) {
        if (runs.empty() || runs.back().first != run) {
            runs.emplace_back(run, std::vector<uint32_t>());
        }
        runs.back().second.push_back(t);
    }
    std::vector<Occluder> occluders;
    for (const auto& [root, members] : runs) {
        float area = 0.0f;
        for (uint32_t t : members) {
            area += areas[t];
        }
        if (area < options.minOccluderArea) {
            continue;
        }
        Occluder o;
        o.normal = normals[root];
        o.origin = mesh.Positions[mesh.Indices[root * 3]];
        o.offset = glm::dot(o.normal, o.origin);
        // Drawn for every eye (its front toward all of them), and never so near one that the near plane cuts
        // it.
        const bool faces = std::all_of(corners.begin(), corners.end(), [&](const glm::vec3& c) {
            return glm::dot(o.normal, c) - o.offset > std::max(4.0f * options.nearClip, PLANE_EPSILON);
        });
        if (!faces) {
            continue;
        }
        o.u = glm::normalize(mesh.Positions[mesh.Indices[root * 3 + 1]] - o.origin);
        o.v = glm::cross(o.normal, o.u);
        std::vector<glm::vec2> points;
        for (uint32_t t : members) {
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 p = mesh.Positions[mesh.Indices[t * 3 + k]] - o.origin;
                points.emplace_back(glm::dot(p, o.u), glm::dot(p, o.v));
            }
        }
        o.hull = ConvexHull(std::move(points));
        o.area = o.hull.empty() ? 0.0f : HullArea(o.hull);
        // Convex only when its triangles fill their hull (no notch, no hole).
        if (o.hull.size() >= 3 && std::abs(o.area - area) <= 1e-3f * area) {
            for (size_t i = 0; i < o.hull.size(); ++i) {
                const glm::vec2 edge = glm::normalize(o.hull[(i + 1) % o.hull.size()] - o.hull[i]);
                const glm::vec2 inward(-edge.y, edge.x);
                o.edges.emplace_back(inward, glm::dot(inward, o.hull[i]));
            }
            glm::vec2 low = o.hull.front();
            glm::vec2 high = low;
            for (const glm::vec2& p : o.hull) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            const glm::vec2 mid = 0.5f * (low + high);
            const glm::vec3 centre = o.origin + mid.x * o.u + mid.y * o.v;
            const float sphere = 0.5f * glm::length(high - low);
            const float away = glm::distance(corners.front(), centre);
            if (away > sphere) {
                o.toward = (centre - corners.front()) / away;
                o.cone = std::cos(std::asin(sphere / away));
            }
            occluders.push_back(std::move(o));
        }
    }
    std::sort(occluders.begin(), occluders.end(),
              [](const Occluder& a, const Occluder& b) { return a.area > b.area; });
    if (occluders.size() > options.maxOccluders) {
        occluders.resize(options.maxOccluders);
    }

    // How far a point may move on screen (push and rounding), as a distance at the farthest eye.
    auto radius = [&](const glm::vec3& p, float angle) {
        float farthest = 0.0f;
        for (const glm::vec3& c : corners) {
            farthest = std::max(farthest, glm::distance(c, p));
        }
        return std::tan(angle) * farthest;
    };
    const float tanMargin = std::tan(options.marginAngle);
    std::vector<glm::vec3> points;
    points.reserve(27);
    // Whether occluder `o` hides the triangle (a, b, c), each corner widened to a cube of half-side r (round
    // the ball its push and rounding move it in), from every eye.
    auto covers = [&](const Occluder& o, const std::array<glm::vec3, 3>& p, const std::array<float, 3>& r) {
        const float spread = std::abs(o.normal.x) + std::abs(o.normal.y) + std::abs(o.normal.z);
        for (int k = 0; k < 3; ++k) {
            if (glm::dot(o.normal, p[k]) - o.offset + r[k] * spread >= -PLANE_EPSILON) {
                return false;
            }
        }
        // Out of its cone from the first eye: a line from there to the first corner misses it.
        const glm::vec3 to = p[0] - corners.front();
        if (o.cone > -1.0f && glm::dot(to, o.toward) < o.cone * glm::length(to)) {
            return false;
        }
        // The triangle's own corners first (most triangles fail there), then the widened ones.
        points.assign(p.begin(), p.end());
        for (int k = 0; k < 3; ++k) {
            for (int q = 0; q < 8; ++q) {
                points.push_back(p[k] + r[k] * glm::vec3((q & 1) ? 1.0f : -1.0f, (q & 2) ? 1.0f : -1.0f,
                                                         (q & 4) ? 1.0f : -1.0f));
            }
        }
        for (const glm::vec3& point : points) {
            const float depth = o.offset - glm::dot(o.normal, point);
            for (const glm::vec3& c : corners) {
                const float height = glm::dot(o.normal, c) - o.offset;
                const glm::vec3 x = c + (point - c) * (height / (height + depth));
                const glm::vec3 local = x - o.origin;
                if (!Inside(o, glm::vec2(glm::dot(local, o.u), glm::dot(local, o.v)),
                            tanMargin * glm::distance(c, x))) {
                    return false;
                }
            }
        }
        return true;
    };
    // A piece of a triangle is hidden when one occluder hides it or no view shows it; else its four halves
    // are tried (a floor's underside lies behind the floor, its far end behind a wall, its near end out of
    // view), down to pieces of `minPiece`.
    int budget = 0;
    std::function<bool(const std::array<glm::vec3, 3>&, float, int)> hiddenPiece =
        [&](const std::array<glm::vec3, 3>& p, float angle, int depth) {
            if (--budget < 0) {
                return false;
            }
            const std::array<float, 3> r{radius(p[0], angle), radius(p[1], angle), radius(p[2], angle)};
            // Behind some occluder's plane, and aimed at it from the first eye: worth halving.
            bool behindOne = false;
            bool aimed = false;
            const glm::vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
            for (const Occluder& o : occluders) {
                if (covers(o, p, r)) {
                    return true;
                }
                const float spread = std::abs(o.normal.x) + std::abs(o.normal.y) + std::abs(o.normal.z);
                bool behind = false;
                for (int k = 0; k < 3; ++k) {
                    behind = behind || glm::dot(o.normal, p[k]) - o.offset + r[k] * spread < 0.0f;
                }
                behindOne = behindOne || behind;
                // Aimed: a corner's line from the first eye meets the occluder.
                for (int k = 0; k < 3 && behind && !aimed; ++k) {
                    const float depthOf = o.offset - glm::dot(o.normal, p[k]);
                    if (depthOf > 0.0f) {
                        const glm::vec3& c = corners.front();
                        const float height = glm::dot(o.normal, c) - o.offset;
                        const glm::vec3 local = c + (p[k] - c) * (height / (height + depthOf)) - o.origin;
                        aimed = Inside(o, glm::vec2(glm::dot(local, o.u), glm::dot(local, o.v)), 0.0f);
                    }
                }
            }
            // Not behind any occluder, or nowhere near one: only out of every view can it go (a whole
            // triangle in front of them all was judged so by the view cut already).
            if (!behindOne && depth == 0) {
                return false;
            }
            if (!behindOne || !aimed) {
                return options.mightSee && !options.mightSee(centre, Extent(p, r, centre));
            }
            if (options.mightSee && !options.mightSee(centre, Extent(p, r, centre))) {
                return true;
            }
            const float longest =
                std::max({glm::distance(p[0], p[1]), glm::distance(p[1], p[2]), glm::distance(p[2], p[0])});
            if (depth >= MAX_SPLITS || longest < options.minPiece) {
                return false;
            }
            const glm::vec3 ab = 0.5f * (p[0] + p[1]);
            const glm::vec3 bc = 0.5f * (p[1] + p[2]);
            const glm::vec3 ca = 0.5f * (p[2] + p[0]);
            return hiddenPiece({p[0], ab, ca}, angle, depth + 1) &&
                   hiddenPiece({ab, p[1], bc}, angle, depth + 1) &&
                   hiddenPiece({ca, bc, p[2]}, angle, depth + 1) &&
                   hiddenPiece({ab, bc, ca}, angle, depth + 1);
        };
    auto hidden = [&](uint32_t t) {
        const uint32_t* index = &mesh.Indices[t * 3];
        const std::array<glm::vec3, 3> p{mesh.Positions[index[0]], mesh.Positions[index[1]],
                                         mesh.Positions[index[2]]};
        const float angle = options.marginAngle + (lined[t] != 0 ? options.lineAngle : 0.0f);
        // Only a triangle partly behind some occluder's plane, even widened, is worth the pieces' tests.
        const glm::vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
        const float size =
            std::max({glm::distance(centre, p[0]), glm::distance(centre, p[1]), glm::distance(centre, p[2])});
        const float widened = size + 1.7321f * radius(centre, angle) + std::tan(angle) * size;
        const bool behindSome = std::any_of(occluders.begin(), occluders.end(), [&](const Occluder& o) {
            return glm::dot(o.normal, centre) - o.offset < widened;
        });
        if (!behindSome) {
            return false;
        }
        budget = MAX_PIECES;
        return hiddenPiece(p, angle, 0);
    };

    std::vector<uint32_t> kept;
    kept.reserve(mesh.Indices.size());
    std::vector<SubMesh> subs;
    size_t dropped = 0;
    for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
        const SubMesh sub = mesh.GetSubMesh(s);
        const uint32_t end = std::min<uint32_t>(sub.indexStart + sub.indexCount, triangles * 3);
        SubMesh out{static_cast<uint32_t>(kept.size()), 0, sub.outlineCount};
        uint32_t linedKept = 0;
        for (uint32_t i = sub.indexStart; i + 3 <= end; i += 3) {
            const uint32_t t = i / 3;
            if (fixed[t] != 0 && hidden(t)) {
                ++dropped;
                continue;
            }
            kept.insert(kept.end(), mesh.Indices.begin() + i, mesh.Indices.begin() + i + 3);
            linedKept += sub.outlineCount != SubMesh::ALL && i - sub.indexStart < sub.outlineCount ? 3 : 0;
        }
        out.indexCount = static_cast<uint32_t>(kept.size()) - out.indexStart;
        if (sub.outlineCount != SubMesh::ALL) {
            out.outlineCount = linedKept;
        }
        subs.push_back(out);
    }
    if (dropped > 0) {
        mesh.Indices = std::move(kept);
        mesh.SubMeshes = std::move(subs);
        mesh.MarkChanged();
    }
    return dropped;
}

} // namespace engine
