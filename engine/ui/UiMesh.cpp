/*
 * Collects the primitives of a canvas as vertices in one shared list and as items that hold
 * indices, a texture and bounds, then sorts the items into draw batches. The current state is
 * baked into each vertex as it is added, so SetState has to come before the add calls, and
 * BeginItem before the primitives that sample its texture. Indices count from the start of the
 * shared vertex list, which lets BuildBatches reorder items by copying indices while the vertices
 * stay in place. Occluder boxes are gathered on the side with the same state and take no part in
 * batching.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Clamps first so that no channel can spill into its neighbour's byte, and adds 0.5 so that the
// cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to 255. Red
// sits in the lowest byte.
uint32_t Pack(const glm::vec4& color) {
    glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<uint32_t>(c.x) | (static_cast<uint32_t>(c.y) << 8) |
           (static_cast<uint32_t>(c.z) << 16) | (static_cast<uint32_t>(c.w) << 24);
}

glm::vec4 Params(const UiShade& shade) {
    return glm::vec4(static_cast<float>(shade.mode), shade.dilate, shade.outline, shade.softness);
}

} // namespace

void UiMesh::Clear() {
    state = State{};
    vertices.clear();
    items.clear();
    occluders.clear();
}

// The lengths of the matrix's x and y columns, so a rotation does not change the result and a
// mirrored axis still gives a positive scale.
glm::vec2 UiMesh::WorldScale() const {
    return glm::vec2(glm::length(glm::vec3(state.toWorld[0])), glm::length(glm::vec3(state.toWorld[1])));
}

void UiMesh::AddOccluder(glm::vec2 min, glm::vec2 max) {
    // Only a box that stays a box on screen: no turn, no shear (a pop-in's scale is fine).
    auto upright = [](const glm::mat4& m) {
        // The tolerance is relative to the scale of the axis, so it means the same on a tiny and
        // on a huge element. A zero scale would pass those comparisons (0 <= 0), hence the
        // separate tests against zero.
        constexpr float TINY = 1.0e-6f;
        return std::abs(m[0][1]) <= TINY * std::abs(m[0][0]) &&
               std::abs(m[1][0]) <= TINY * std::abs(m[1][1]) && m[0][0] != 0.0f && m[1][1] != 0.0f;
    };
    if (max.x <= min.x || max.y <= min.y || !upright(state.toWorld) || !upright(state.toCanvas)) {
        return;
    }
    auto toCanvas = [this](glm::vec2 p) { return glm::vec2(state.toCanvas * glm::vec4(p, 0.0f, 1.0f)); };
    auto toWorld = [this](glm::vec2 p) { return glm::vec2(state.toWorld * glm::vec4(p, 0.0f, 1.0f)); };
    // c0 and w0 both come from `min`, c1 and w1 from `max`. They stay unsorted so that the pairs
    // still match on a mirrored axis, where c0 is the larger one.
    const glm::vec2 c0 = toCanvas(min), c1 = toCanvas(max);
    const glm::vec2 w0 = toWorld(min), w1 = toWorld(max);
    // The clip box is in canvas space; canvas and world space differ by a scale and an offset per axis.
    glm::vec2 low = glm::min(c0, c1), high = glm::max(c0, c1);
    glm::vec2 clippedLow = glm::max(low, glm::vec2(state.clip.x, state.clip.y));
    glm::vec2 clippedHigh = glm::min(high, glm::vec2(state.clip.z, state.clip.w));
    if (clippedHigh.x <= clippedLow.x || clippedHigh.y <= clippedLow.y) {
        return;
    }
    // Carries a canvas coordinate to the world by its share of the way between the two corners.
    // With c0 = 100, c1 = 300, w0 = 50 and w1 = 150, canvas 200 gives t = 0.5 and world 100. The
    // empty-box return above ensures that c0 and c1 differ on both axes.
    auto toWorldAxis = [&](int axis, float canvasValue) {
        const float t = (canvasValue - c0[axis]) / (c1[axis] - c0[axis]);
        return w0[axis] + (w1[axis] - w0[axis]) * t;
    };
    glm::vec2 a(toWorldAxis(0, clippedLow.x), toWorldAxis(1, clippedLow.y));
    glm::vec2 b(toWorldAxis(0, clippedHigh.x), toWorldAxis(1, clippedHigh.y));
    // Sorted again, because an axis may be mirrored between canvas and world.
    occluders.emplace_back(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void UiMesh::BeginItem(Texture* texture) {
    if (!items.empty() && items.back().indices.empty()) {
        items.back().texture = texture; // an empty item: reuse it
        return;
    }
    items.emplace_back();
    items.back().texture = texture;
}

// Primitives added before any BeginItem land in an untextured item made here. The reference is
// good only until the next item is appended, since `items` may then reallocate.
UiMesh::Item& UiMesh::CurrentItem() {
    if (items.empty()) {
        items.emplace_back();
    }
    return items.back();
}

uint32_t UiMesh::AddVertex(glm::vec2 local, glm::vec2 uv, uint32_t color, uint32_t outline,
                           const glm::vec4& params) {
    UiVertex v;
    glm::vec4 p(local, 0.0f, 1.0f);
    v.position = glm::vec3(state.toWorld * p);
    v.canvas = glm::vec2(state.toCanvas * p);
    v.uv = uv;
    v.color = color;
    v.outlineColor = outline;
    v.clip = state.clip;
    v.params = params;
    Item& item = CurrentItem();
    // Bounds take the clipped position, so a part hidden by a mask does not count as overlapping
    // and cannot force an extra batch. The vertex itself keeps its full position; the clip box
    // travels with it for the fragment shader to apply.
    glm::vec2 clipped =
        glm::clamp(v.canvas, glm::vec2(state.clip.x, state.clip.y), glm::vec2(state.clip.z, state.clip.w));
    item.boundsMin = glm::min(item.boundsMin, clipped);
    item.boundsMax = glm::max(item.boundsMax, clipped);
    // A single vertex of another mode is enough to tie the whole item to its own texture.
    if (params.x != static_cast<float>(UiShadeMode::Solid)) {
        item.solid = false;
    }
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void UiMesh::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                     const UiShade& shade) {
    uint32_t rgba = Pack(color * state.colorMultiplier);
    // The outline takes only the alpha of the multiplier, so it fades with its group but keeps its
    // own colour.
    uint32_t outline = Pack(shade.outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, state.colorMultiplier.w));
    glm::vec4 params = Params(shade);
    uint32_t first = AddVertex(corners[0], uvs[0], rgba, outline, params);
    for (int i = 1; i < 4; ++i) {
        AddVertex(corners[i], uvs[i], rgba, outline, params);
    }
    auto& indices = CurrentItem().indices;
    // The four vertices were appended in a row, so they follow `first`. Both triangles share the
    // diagonal from corner 0 to corner 2.
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void UiMesh::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                     const UiShade& shade) {
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    AddQuad(corners, uvs, color, shade);
}

void UiMesh::AddTriangle(const glm::vec2 corners[3], const glm::vec2 uvs[3], const glm::vec4& color,
                         const UiShade& shade) {
    uint32_t rgba = Pack(color * state.colorMultiplier);
    uint32_t outline = Pack(shade.outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, state.colorMultiplier.w));
    glm::vec4 params = Params(shade);
    uint32_t a = AddVertex(corners[0], uvs[0], rgba, outline, params);
    uint32_t b = AddVertex(corners[1], uvs[1], rgba, outline, params);
    uint32_t c = AddVertex(corners[2], uvs[2], rgba, outline, params);
    auto& indices = CurrentItem().indices;
    indices.insert(indices.end(), {a, b, c});
}

size_t UiMesh::TriangleCount() const {
    size_t count = 0;
    for (const auto& item : items) {
        count += item.indices.size() / 3;
    }
    return count;
}

// Works in steps: resolve textures, give each item a depth from its overlaps, group equal textures
// within a depth, sort, then merge neighbours into batches. The overlap and grouping steps compare
// items in pairs, so the cost grows with the square of the item count.
std::vector<UiMesh::Batch> UiMesh::BuildBatches(std::vector<uint32_t>& indicesOut) const {
    indicesOut.clear();
    // Resolve the texture of every item: untextured ones take their predecessor's (or, at the start, the
    // first textured item's), so they never split a run.
    std::vector<size_t> order;
    std::vector<Texture*> texture(items.size(), nullptr);
    Texture* previous = nullptr;
    for (const auto& item : items) {
        if (!item.solid && item.texture != nullptr) {
            previous = item.texture;
            break;
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].indices.empty()) {
            continue;
        }
        texture[i] = items[i].solid ? previous : items[i].texture;
        previous = texture[i];
        order.push_back(i);
    }
    // Depth: one more than the deepest earlier overlapping item of another texture, or as deep as the deepest
    // earlier overlapping item of the same texture. Items of one depth never overlap across textures.
    std::vector<int> depth(items.size(), 0);
    // The comparisons are strict, so boxes that merely touch, such as 0..10 and 10..20, do not
    // overlap and may share a depth.
    auto overlaps = [&](size_t a, size_t b) {
        const Item& x = items[a];
        const Item& y = items[b];
        return x.boundsMin.x < y.boundsMax.x && y.boundsMin.x < x.boundsMax.x &&
               x.boundsMin.y < y.boundsMax.y && y.boundsMin.y < x.boundsMax.y;
    };
    // Earlier items already have their final depth when item n is compared with them. Take A
    // (atlas), B (font) on top of A, and C (atlas) apart from both: the depths are 0, 1 and 0, so
    // the draw order becomes A, C, B and two batches do instead of three.
    for (size_t n = 0; n < order.size(); ++n) {
        size_t i = order[n];
        for (size_t m = 0; m < n; ++m) {
            size_t j = order[m];
            if (overlaps(i, j)) {
                depth[i] = std::max(depth[i], texture[i] == texture[j] ? depth[j] : depth[j] + 1);
            }
        }
    }
    // Within a depth, group by texture in order of first appearance; keep hierarchy order inside a group.
    std::vector<size_t> firstSeen(items.size(), 0);
    for (size_t n = 0; n < order.size(); ++n) {
        size_t i = order[n];
        firstSeen[i] = n;
        for (size_t m = 0; m < n; ++m) {
            size_t j = order[m];
            if (depth[j] == depth[i] && texture[j] == texture[i]) {
                firstSeen[i] = firstSeen[j];
                break;
            }
        }
    }
    // The sort must be stable: overlapping items of one texture can share a depth and a group, and
    // only their hierarchy order then decides which is painted on top.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (depth[a] != depth[b]) {
            return depth[a] < depth[b];
        }
        return firstSeen[a] < firstSeen[b];
    });
    std::vector<Batch> batches;
    for (size_t i : order) {
        // Depth is not compared here, so a batch runs on into the next depth when that one starts
        // with the same texture.
        if (batches.empty() || batches.back().texture != texture[i]) {
            batches.push_back(Batch{texture[i], static_cast<uint32_t>(indicesOut.size()), 0});
        }
        indicesOut.insert(indicesOut.end(), items[i].indices.begin(), items[i].indices.end());
        batches.back().indexCount += static_cast<uint32_t>(items[i].indices.size());
    }
    return batches;
}

} // namespace engine
