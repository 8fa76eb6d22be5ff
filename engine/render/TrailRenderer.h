// A ribbon that follows its object: every time the object has moved `minVertexDistance` a point is added, and
// points older than `time` seconds fade out. Drawn as a strip facing the camera, `startWidth` wide at the
// object and `endWidth` at its tail, coloured from `startColor` to `endColor` along its age. The world map's
// walk leaves one behind the character.
#pragma once

#include "engine/render/Renderable.h"

#include <deque>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Texture;

class TrailRenderer : public Renderable {
public:
    float Time() const { return lifetime; }
    void SetTime(float seconds) { lifetime = seconds; }
    float MinVertexDistance() const { return minVertexDistance; }
    void SetMinVertexDistance(float value) { minVertexDistance = value; }
    float StartWidth() const { return startWidth; }
    void SetStartWidth(float value) { startWidth = value; }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float value) { endWidth = value; }
    glm::vec4 StartColor() const { return startColor; }
    void SetStartColor(const glm::vec4& value) { startColor = value; }
    glm::vec4 EndColor() const { return endColor; }
    void SetEndColor(const glm::vec4& value) { endColor = value; }
    // While off, no points are added; the trail that exists fades as usual.
    bool Emitting() const { return emitting; }
    void SetEmitting(bool value) { emitting = value; }
    void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }
    void Clear() { points.clear(); }
    size_t PointCount() const { return points.size(); }

    // Frames while points are left to fade; new points come only with motion that asked for frames.
    void DemandFrames(FrameDemand& demand) const override {
        if (!points.empty()) {
            demand.Now("a trail fades");
        }
    }
    void OnLateUpdate() override;
    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;
    void WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) override;

private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    double Now() const;

    std::deque<Point> points; // oldest first
    std::shared_ptr<Texture> texture;
    float lifetime = 1.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;
};

} // namespace engine
