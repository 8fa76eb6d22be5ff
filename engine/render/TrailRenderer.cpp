/*
 * Leaves a ribbon behind a moving object. OnLateUpdate keeps a queue of past positions, oldest
 * first, dropping expired ones and adding new ones; WriteStream turns the queue into a strip
 * facing the camera, with width and colour blended by age. Ages are taken from game time in both.
 * When emitting stops, the stored points still expire, so the trail shrinks away from its old end.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteMaterials.h"
#include "engine/render/StreamWriter.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

double TrailRenderer::Now() const {
    return engine::Time::GameTime();
}

void TrailRenderer::OnLateUpdate() {
    double now = Now();
    // Points are added in time order, so checking the front is enough.
    while (!points.empty() && now - points.front().born > lifetime) {
        points.pop_front();
    }
    if (!emitting) {
        return;
    }
    glm::vec3 here = GetTransform().Position();
    // Distance is measured from the last stored point, not the last frame, so slow movement adds
    // up. With a minimum of 0.1 and steps of 0.04, every third frame stores a point.
    if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance) {
        points.push_back(Point{here, now});
    }
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds bounds;
    for (const Point& point : points) {
        bounds.Encapsulate(point.position);
    }
    bounds.Encapsulate(GetTransform().Position());
    bounds.Expand(std::max(startWidth, endWidth));
    return bounds;
}

void TrailRenderer::CollectDraws(DrawList& out, const CameraView& view) {
    if (points.empty()) {
        return;
    }
    if (MaterialCount() == 0 || !SharedMaterial(0)) {
        SetSharedMaterial(SpriteMaterials::For(texture, "Sprite"));
    }
    out.push_back(StreamItem(view, WorldBounds().Center(), 0));
}

void TrailRenderer::WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) {
    double now = Now();
    // The strip runs from the oldest point to the object itself.
    size_t count = points.size() + (emitting ? 1 : 0);
    // A strip needs two cross-sections, and count - 1 divides below.
    if (count < 2) {
        return;
    }
    auto at = [this](size_t i) { return i < points.size() ? points[i].position : GetTransform().Position(); };
    auto age = [this, now](size_t i) {
        double born = i < points.size() ? points[i].born : now;
        // A lifetime of zero would divide by zero, so age stays 0.
        return lifetime > 0.0f ? static_cast<float>(std::clamp((now - born) / lifetime, 0.0, 1.0)) : 0.0f;
    };
    uint32_t previousLeft = 0;
    uint32_t previousRight = 0;
    for (size_t i = 0; i < count; ++i) {
        glm::vec3 p = at(i);
        // The direction runs from the previous point to the next. The ends lack one neighbour and
        // use themselves: with four points, i = 0 takes 1 - 0 and i = 3 takes 3 - 2.
        glm::vec3 tangent = at(std::min(i + 1, count - 1)) - at(i > 0 ? i - 1 : 0);
        glm::vec3 toCamera = view.position - p;
        glm::vec3 side = glm::cross(tangent, toCamera);
        float length = glm::length(side);
        // The cross product vanishes when neighbours coincide or the trail points straight at the
        // camera; the camera's right then stands in.
        side = length > 1e-6f ? side / length : view.right;
        float t = age(i);
        float width = startWidth + (endWidth - startWidth) * t;
        glm::u8vec4 color = StreamWriter::Pack(glm::mix(startColor, endColor, t));
        // Runs along the trail from 0 at the oldest point to 1 at the newest, and is passed as the
        // first texture coordinate.
        float v = static_cast<float>(i) / static_cast<float>(count - 1);
        uint32_t left = out.AddVertex(p + side * (width * 0.5f), glm::vec2(v, 0.0f), color);
        uint32_t right = out.AddVertex(p - side * (width * 0.5f), glm::vec2(v, 1.0f), color);
        if (i > 0) {
            // Two triangles join this cross-section to the one before, sharing the diagonal from
            // previousLeft to right.
            out.AddTriangle(previousLeft, previousRight, right);
            out.AddTriangle(previousLeft, right, left);
        }
        previousLeft = left;
        previousRight = right;
    }
}

} // namespace engine
