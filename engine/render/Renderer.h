// The frame renderer of a world with a window: after World::Step it draws every active camera (ascending
// depth) and then the overlays (the UI), counts draw calls and triangles, and reads the drawn frame back
// (ReadPixels; the app's FrameCapture writes screenshots with it). A world service, so its GL objects go
// before the context does: its programs, its stream buffers and, in its GpuResourceStore, the copies of every
// texture and mesh it drew (those CPU objects may outlive it; the next renderer uploads them again).
// When the context is lost and replaced under it (GlContext::Replaced), it forgets all of those names
// without deleting them and makes everything again as it next draws.
//
// AppRenderer::Install(app) (engine/app) sets it up as the app's frame renderer when the app has a window;
// headless apps have none, and everything else (renderables, particles, animation) runs the same without it.
//
// Per camera: opaque queues first (front to back, then by shader and material; each shader pass in turn, so
// the toon outlines follow the bodies), then queues >= RenderQueue::TRANSPARENT back to front. Streamed
// geometry is written in that order into one buffer, and neighbours with the same material and no overrides
// are drawn as one call.
//
// Occluders: AddOccluder(draw) runs `draw` before the cameras draw and again after any camera clears the
// depth buffer, to write the near plane's depth where an overlay will paint over the scene for sure (the UI's
// opaque panels), so the scene fails the depth test there before it is shaded. Its draws are counted as the
// overlays' (FrameStats::occluderDrawCalls is their share).
//
// Overlays: AddOverlay(order, draw) runs `draw` after the 3D pass, lowest order first, with the frame size;
// it may use GL directly or DrawStream() with its own material (register a shader for it). Count direct draws
// with CountDraw so the frame statistics stay true.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/render/DrawItem.h"
#include "engine/render/EarlyFlush.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GpuResourceStore.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/StreamWriter.h"

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Material;
class MaterialProperties;
class RenderSurface;
class ShaderProgram;
struct CameraView;
struct ShaderPass;

class Renderer final : public WorldService {
public:
    struct OverlayContext {
        Renderer& renderer;
        int width;
        int height;
    };
    using Overlay = std::function<void(OverlayContext&)>;

    // The current world's renderer, when one was installed.
    static Renderer* Current();

    Renderer();
    ~Renderer() override;
    void Attach(RenderSurface& surface);

    // One frame: every camera, then the overlays.
    void RenderFrame();
    const FrameStats& LastFrame() const { return lastFrame; }
    long long FrameNumber() const { return frameNumber; }

    int AddOverlay(int order, Overlay draw);
    void RemoveOverlay(int id);
    int AddOccluder(Overlay draw);
    void RemoveOccluder(int id);
    // Draws streamed geometry in one call with `material`'s first pass; `viewProjection` maps its positions.
    void DrawStream(const StreamWriter& stream, Material& material, const MaterialProperties* overrides,
                    const glm::mat4& viewProjection);
    void CountDraw(int triangles);
    // Whether a frame is handed to the rasteriser part-way (EarlyFlush; auto unless told).
    void SetEarlyFlush(EarlyFlush::Mode mode);
    bool EarlyFlushEnabled() const { return earlyFlush.Enabled(); }
    ProgramCache& Programs() { return programs; }
    // The GPU copies of the textures and meshes this renderer draws (overlays bind theirs through it).
    GpuResourceStore& Gpu() { return gpu; }

    // The context is gone: forgets every GL name (programs, stream buffers, the texture and mesh copies)
    // without deleting it. Called by GlContext::Replaced; the next frame builds and uploads afresh.
    void ForgetGl();

    // The frame as drawn so far (call from an overlay, or after RenderFrame before Present).
    Image ReadPixels() const;

private:
    struct OverlayEntry {
        int id;
        int order;
        Overlay draw;
    };

    void DrawCamera(Camera& camera);
    // Runs the occluders unless their depth is still in the buffer since its last clear.
    void DrawOccluders(int width, int height);
    void BuildView(Camera& camera, CameraView& view) const;
    void WriteStreams(const CameraView& view);
    void UploadStream(const StreamWriter& stream);
    void DrawItems(const CameraView& view, size_t begin, size_t end, bool passByPass);
    bool DrawPass(const CameraView& view, const DrawItem& item, size_t passIndex, uint32_t streamCount);
    void SetCameraUniforms(ShaderProgram& program, const CameraView& view);
    void ApplyPassState(const ShaderPass& pass);
    void ResetState();
    void EnsureStreamBuffers();

    RenderSurface* surface = nullptr;
    GpuResourceStore gpu;
    ProgramCache programs;
    FrameStats stats;
    FrameStats lastFrame;
    EarlyFlush earlyFlush;
    EarlyFlush::Mode earlyFlushMode = EarlyFlush::Mode::Auto;
    unsigned long long earlyFlushContext = ~0ull; // the context (GlContext::Replacements) it was decided for
    int lastSceneTriangles = 0;
    long long frameNumber = 0;
    unsigned long long cameraStamp = 0;

    std::vector<Camera*> cameras;
    DrawList items;
    StreamWriter stream;
    unsigned streamArray = 0;
    unsigned streamVertexBuffer = 0;
    unsigned streamIndexBuffer = 0;

    // Last GL state set, so repeats are skipped.
    const ShaderProgram* boundProgram = nullptr;
    const Material* boundMaterial = nullptr;
    const MaterialProperties* boundOverrides = nullptr;
    int blendState = -1;
    int cullState = -1;
    int depthTestState = -1;
    int depthWriteState = -1;

    std::vector<OverlayEntry> overlays;
    std::vector<OverlayEntry> occluders;
    bool occludersDrawn = false; // since the depth buffer was last cleared
    int nextOverlayId = 1;
    int contextListener = 0;
};

} // namespace engine
