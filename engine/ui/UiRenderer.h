// Draws the canvases of the world after the 3D pass, as one of the renderer's overlays: world-space canvases
// first (depth-tested against the scene, seen by their camera), then screen-space canvases in ascending sort
// order. Each canvas's graphics are collected into one UiMesh and cut into texture runs (an atlas, a font
// page, a picture); the runs of all the screen's canvases, and those of all world canvases seen by one
// camera, are packed into as few draw calls as the texture units allow (UiDrawList: up to eight textures a
// draw), in drawing order, with one shader that shades pictures, plain colour and distance-field text (face,
// outline, softness) alike and clips to masks per pixel. A world service; the UI system installs it when the
// world has a renderer. It owns its programs and the passes' buffers, and goes with the world, while the
// context is still current; the pictures it draws are bound through the renderer's GpuResourceStore.
// Before the cameras draw (Renderer::AddOccluder), the parts of screen canvases that are painted in alpha 1
// for sure (UiMesh::AddOccluder: an image's fully opaque box, cut to masks) are written into the depth
// buffer at the near plane in one depth-only draw, so the scene is not shaded where the UI covers it; the
// picture is the same. World-space canvases never occlude.
// A context lost and replaced (GlContext::Replaced) takes its programs and buffers along: it forgets their
// names and makes them again on its next draw.
//
// Each root canvas's geometry and runs are kept between frames and built again only when something the
// canvas draws changed: the world's UI stamp (UI transforms, rectangles, graphics, groups and the structure),
// the screen's size or the safe area. A pass is packed and uploaded again only when one of its canvases was
// rebuilt or the list of canvases changed, so a still menu over a moving 3D scene costs its draw calls alone.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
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
        unsigned long long opacity = 0; // Sprite::OpacityGeneration when built: its occluders depend on it
        unsigned long long build = 0;   // which build this is (GeometryBuilds() after it)
    };
    // The canvas's geometry, built again only when something it draws changed (needs no GL).
    const CanvasGeometry& Geometry(Canvas& canvas);
    // How many times a canvas's geometry was built (for tests and benchmarks).
    unsigned long long GeometryBuilds() const { return geometryBuilds; }

    // Whether the opaque UI hides the scene below it from the cameras (on by default; tests compare).
    void SetOccluding(bool value) { occluding = value; }
    bool Occluding() const { return occluding; }
    // The boxes (pixels: min x, min y, max x, max y) the last occluder draw covered.
    const std::vector<glm::vec4>& OccluderRects() const { return occluderRects; }

    // Draw calls and triangles of the last frame's UI.
    int LastDrawCalls() const { return lastDrawCalls; }
    int LastTriangles() const { return lastTriangles; }

private:
    // What a pass was packed from: its canvases in order, each with the build of its geometry and, on a
    // world canvas, the camera that sees it.
    struct PassEntry {
        const Canvas* canvas = nullptr;
        unsigned long long creation = 0;
        unsigned long long build = 0;
        const Camera* camera = nullptr;
        bool operator==(const PassEntry&) const = default;
    };
    struct Pass {
        std::vector<PassEntry> entries;
        bool packed = false;
        UiDrawList list;
        std::vector<const Camera*> cameras; // per group of the list
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        bool uploaded = false;
    };

    void Draw(Renderer& renderer, int width, int height);
    // The depth-only draw of the screen canvases' opaque boxes (Renderer::AddOccluder).
    void DrawOccluders(Renderer& renderer, int width, int height);
    bool EnsureOccluderGl(Renderer& target);
    // Packs the pass again when its canvases or their geometry changed.
    void Prepare(Pass& pass, std::vector<PassEntry> entries);
    void DrawPass(Renderer& renderer, Pass& pass, const glm::mat4* pixels);
    // Kept across runs in the renderer's binary store, as the scene's programs are.
    ShaderProgram* Program(Renderer& renderer, int textures);
    bool EnsureGl(Renderer& renderer);
    void ReleaseGl();
    void ReleaseGl(Pass& pass);
    // The context is gone: forgets the programs' and the buffers' names without deleting them.
    void ForgetGl();
    void Upload(Pass& pass);
    // Drops what is kept for canvases that are gone.
    void Prune(const std::vector<Canvas*>& roots);

    int overlayId = 0;
    int occluderId = 0;
    bool occluding = true;
    std::vector<PassEntry> occluderEntries; // the canvases the boxes were gathered from
    std::vector<glm::vec4> occluderRects;
    glm::ivec2 occluderScreen{0};
    std::unique_ptr<ShaderProgram> occluderProgram;
    unsigned occluderArray = 0;
    unsigned occluderBuffer = 0;
    unsigned occluderIndices = 0;
    int occluderIndexCount = 0;
    bool occluderUploaded = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // the overlay runs only while this exists
    std::array<std::unique_ptr<ShaderProgram>, UiDrawList::MAX_TEXTURES> programs; // by units sampled, 1..8
    bool failed = false;
    Pass worldPass;
    Pass screenPass;
    std::array<unsigned, UiDrawList::MAX_TEXTURES> boundTextures{}; // per unit, this frame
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
