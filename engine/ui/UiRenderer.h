// Draws the canvases of the world after the 3D pass, as one of the renderer's overlays: world-space canvases
// first (depth-tested against the scene, seen by their camera), then screen-space canvases in ascending sort
// order. Each canvas's graphics are collected into one UiMesh and sent in as few draw calls as the batching
// allows (one per texture run: an atlas, a font page), with one shader that shades pictures, plain colour and
// distance-field text (face, outline, softness) alike and clips to masks per pixel.
// A world service; the UI system installs it when the world has a renderer. It owns its program and its
// canvases' buffers, and goes with the world, while the context is still current; the pictures it draws are
// bound through the renderer's GpuResourceStore. A context lost and replaced (GlContext::Replaced) takes its
// program and buffers along: it forgets their names and makes them again on its next draw.
//
// Each root canvas's geometry, batches and GL buffers are kept between frames and built again only when
// something the canvas draws changed: the world's UI stamp (UI transforms, rectangles, graphics, groups and
// the structure), the screen's size or the safe area. A still menu over a moving 3D scene costs its draw
// calls alone.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/ui/UiMesh.h"

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Renderer;
class ShaderProgram;

class UiRenderer final : public WorldService {
public:
    UiRenderer(); // out of line: the shader program's type is only known there
    ~UiRenderer() override;

    // Registers the overlay with the renderer once.
    void Install(Renderer& renderer);
    bool Installed() const { return overlayId != 0; }

    // Collects the geometry of one canvas (also usable without GL: tests look at it).
    static void BuildCanvas(Canvas& canvas, UiMesh& mesh);

    // A root canvas's kept geometry and what it was built for.
    struct CanvasGeometry {
        UiMesh mesh;
        std::vector<uint32_t> indices;
        std::vector<UiMesh::Batch> batches;
        unsigned long long creation =
            0;                        // the canvas's creation index: a new canvas at an old address differs
        unsigned long long stamp = 0; // the world's UI stamp when built
        glm::vec2 screen{-1.0f};
        glm::vec4 insets{0.0f};
        // The GL copy, uploaded after each build.
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        bool uploaded = false;
    };
    // The canvas's geometry, built again only when something it draws changed (needs no GL).
    const CanvasGeometry& Geometry(Canvas& canvas);
    // How many times a canvas's geometry was built (for tests and benchmarks).
    unsigned long long GeometryBuilds() const { return geometryBuilds; }

    // Draw calls and triangles of the last frame's UI.
    int LastDrawCalls() const { return lastDrawCalls; }
    int LastTriangles() const { return lastTriangles; }

private:
    void Draw(Renderer& renderer, int width, int height);
    void DrawCanvas(Renderer& renderer, Canvas& canvas, const glm::mat4& viewProjection, bool depthTested);
    bool EnsureGl();
    void ReleaseGl();
    void ReleaseGl(CanvasGeometry& geometry);
    // The context is gone: forgets the program's and the buffers' names without deleting them.
    void ForgetGl();
    bool Upload(CanvasGeometry& geometry);
    // Drops what is kept for canvases that are gone.
    void Prune(const std::vector<Canvas*>& roots);

    int overlayId = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // the overlay runs only while this exists
    std::unique_ptr<ShaderProgram> program;
    int textureLocation = -1;
    bool failed = false;
    std::unordered_map<const Canvas*, std::unique_ptr<CanvasGeometry>> kept;
    unsigned long long prunedAt = 0; // the structure stamp of the last prune
    unsigned long long geometryBuilds = 0;
    int lastDrawCalls = 0;
    int lastTriangles = 0;
    int frameDrawCalls = 0;
    int frameTriangles = 0;
    int contextListener = 0;
};

} // namespace engine
