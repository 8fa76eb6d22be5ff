// Draws the canvases of the world after the 3D pass, as one of the renderer's overlays: world-space canvases
// first (depth-tested against the scene, seen by their camera), then screen-space canvases in ascending sort
// order. Each canvas's graphics are collected into one UiMesh and sent in as few draw calls as the batching
// allows (one per texture run: an atlas, a font page), with one shader that shades pictures, plain colour and
// distance-field text (face, outline, softness) alike and clips to masks per pixel.
// A world service; the UI system installs it when the world has a renderer. It owns its GL objects, made in
// and only used with the live context.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/ui/UiMesh.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Renderer;
class ShaderProgram;

class UiRenderer final : public WorldService {
public:
    ~UiRenderer() override;

    // Registers the overlay with the renderer once.
    void Install(Renderer& renderer);
    bool Installed() const { return overlayId != 0; }

    // Collects the geometry of one canvas (also usable without GL: tests look at it).
    static void BuildCanvas(Canvas& canvas, UiMesh& mesh);

    // Draw calls and triangles of the last frame's UI.
    int LastDrawCalls() const { return lastDrawCalls; }
    int LastTriangles() const { return lastTriangles; }

private:
    void Draw(Renderer& renderer, int width, int height);
    void DrawCanvas(Renderer& renderer, Canvas& canvas, const glm::mat4& viewProjection, bool depthTested);
    bool EnsureGl();
    void ReleaseGl();

    int overlayId = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // the overlay runs only while this exists
    std::unique_ptr<ShaderProgram> program;
    int textureLocation = -1;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned generation = 0;
    bool failed = false;
    UiMesh mesh;
    std::vector<uint32_t> indices;
    int lastDrawCalls = 0;
    int lastTriangles = 0;
    int frameDrawCalls = 0;
    int frameTriangles = 0;
};

} // namespace engine
