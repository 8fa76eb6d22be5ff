/*
 * Draws a frame: the cameras in depth order, then the overlays. For a camera, DrawCamera collects
 * items from the visible renderables, sorts them, has the streamed ones write into one shared
 * buffer and passes the list to DrawItems, which issues it through DrawPass. The bound program,
 * material and pass states are remembered to skip repeated GL calls, so code that changes GL state
 * directly must update the remembered value or be followed by ResetState. When the context is
 * replaced, ForgetGl drops the GL names and they are created again on use.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderable.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexLayout.h"

#include <algorithm>
#include <chrono>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {
namespace {

bool IsTransparentQueue(int queue) {
    return queue >= RenderQueue::TRANSPARENT;
}

} // namespace

// Null when there is no current world or that world has no renderer, so callers have to check.
Renderer* Renderer::Current() {
    return World::HasCurrent() ? World::Current().FindService<Renderer>() : nullptr;
}

Renderer::Renderer() {
    contextListener = GlContext::OnReplaced([this] { ForgetGl(); });
}

// The listener captures this, so it is unsubscribed before the members go. The array and both
// buffers are created together, so a nonzero streamArray stands for all three.
Renderer::~Renderer() {
    GlContext::Unsubscribe(contextListener);
    if (streamArray != 0) {
        GLuint arrays = streamArray;
        GLuint buffers[2] = {streamVertexBuffer, streamIndexBuffer};
        glDeleteVertexArrays(1, &arrays);
        glDeleteBuffers(2, buffers);
    }
}

// Zeroes the names without deleting them: they belonged to the replaced context, and the same
// numbers may name other objects in the new one. A zero streamArray makes EnsureStreamBuffers
// build the buffers again.
void Renderer::ForgetGl() {
    gpu.ForgetAll();
    programs.ForgetAll();
    streamArray = streamVertexBuffer = streamIndexBuffer = 0;
    boundProgram = nullptr;
    boundMaterial = nullptr;
    boundOverrides = nullptr;
    blendState = cullState = depthTestState = depthWriteState = -1;
}

// Keeps a plain pointer, so the surface must outlive its use here. Until one is attached,
// RenderFrame and ReadPixels do nothing.
void Renderer::Attach(RenderSurface& target) {
    surface = &target;
}

// The list stays sorted by ascending order, so larger values draw later, and the stable sort keeps
// equal orders in the sequence they were added. Overlays and occluders take their ids from one
// counter, so an id belongs to one list only.
int Renderer::AddOverlay(int order, Overlay draw) {
    int id = nextOverlayId++;
    overlays.push_back(OverlayEntry{id, order, std::move(draw)});
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays, [id](const OverlayEntry& entry) { return entry.id == id; });
}

int Renderer::AddOccluder(Overlay draw) {
    int id = nextOverlayId++;
    occluders.push_back(OverlayEntry{id, 0, std::move(draw)});
    return id;
}

void Renderer::RemoveOccluder(int id) {
    std::erase_if(occluders, [id](const OverlayEntry& entry) { return entry.id == id; });
}

// Runs once per cleared depth buffer: RenderFrame and each camera that clears set occludersDrawn
// back to false. A camera that clears nothing keeps the depth the occluders already wrote, so they
// are not drawn twice.
void Renderer::DrawOccluders(int width, int height) {
    if (occludersDrawn || occluders.empty()) {
        return;
    }
    occludersDrawn = true;
    const int before = stats.drawCalls;
    ResetState();
    OverlayContext context{*this, width, height};
    for (size_t i = 0; i < occluders.size(); ++i) {
        // Calls a copy, because the callback may add or remove occluders, which can move or
        // destroy the entry it was called from.
        Overlay draw = occluders[i].draw;
        draw(context);
    }
    ResetState(); // the occluder drew with its own program and state
    stats.occluderDrawCalls += stats.drawCalls - before;
}

// Has to follow each draw call, since both the statistics and the early flush depend on the
// running triangle total.
void Renderer::CountDraw(int triangles) {
    stats.drawCalls += 1;
    stats.triangles += triangles;
    if (earlyFlush.Due(stats.triangles)) {
        glFlush();
        ++stats.earlyFlushes;
    }
}

void Renderer::SetEarlyFlush(EarlyFlush::Mode mode) {
    earlyFlushMode = mode;
    // A value the replacement counter does not reach in practice, so the comparison in RenderFrame
    // fails and the mode is evaluated again.
    earlyFlushContext = ~0ull; // decided again at the next frame
}

// Forgets what is bound instead of restoring it: -1 equals no pass state, so the next
// ApplyPassState issues all four settings, and the null program makes the next DrawPass bind its
// own.
void Renderer::ResetState() {
    boundProgram = nullptr;
    boundMaterial = nullptr;
    boundOverrides = nullptr;
    blendState = cullState = depthTestState = depthWriteState = -1;
    glFrontFace(GL_CW); // see Mesh.h: fronts are clockwise on screen in our left-handed world
    // These constants feed the shader wherever a vertex array leaves the attribute disabled:
    // without a colour array vertices are white, and without an emission array they emit nothing.
    // The stream layout, for one, has no emission.
    glVertexAttrib4f(VertexLayout::COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(VertexLayout::EMISSION, 0.0f, 0.0f, 0.0f, 0.0f);
    glBindVertexArray(0);
}

void Renderer::RenderFrame() {
    if (surface == nullptr || !GlContext::Alive()) {
        return;
    }
    ++frameNumber;
    stats = FrameStats();
    stats.frame = frameNumber;
    glm::ivec2 size = surface->DrawableSize();
    glm::ivec2 window = surface->WindowSize();
    // The third value is pixels per window point: a drawable 2880 wide in a window 1440 wide gives
    // 2. A window of zero width gives 1 instead of a division by zero.
    Screen::SetSize(size.x, size.y,
                    window.x > 0 ? static_cast<float>(size.x) / static_cast<float>(window.x) : 1.0f);
    glViewport(0, 0, size.x, size.y);
    ResetState();
    // The driver name can only change with the context, so it is queried once per replacement. In
    // Auto mode early flushing is enabled only for a software rasterizer; a null name leaves it
    // off.
    if (earlyFlushContext != GlContext::Replacements()) {
        earlyFlushContext = GlContext::Replacements();
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        earlyFlush.SetEnabled(earlyFlushMode == EarlyFlush::Mode::On ||
                              (earlyFlushMode == EarlyFlush::Mode::Auto && name != nullptr &&
                               EarlyFlush::IsSoftwareRasterizer(name)));
    }
    // Last frame's scene triangles serve as the estimate, since this frame's total is not known
    // until its cameras are drawn.
    earlyFlush.BeginFrame(lastSceneTriangles);

    cameras.clear();
    for (Camera* camera : World::Current().Service<RenderRegistry>().Cameras()) {
        if (camera->IsActiveAndEnabled() && !camera->IsDestroying()) {
            cameras.push_back(camera);
        }
    }
    // Lower depths draw first, so later cameras draw over them; equal depths keep their
    // registration order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    // Clears here unless the first camera fills the colour itself. Otherwise the previous contents
    // would show through, or an empty scene would leave them on screen.
    if (cameras.empty() || cameras.front()->ClearFlags() != CameraClear::SolidColor) {
        // glClear respects the depth mask, and the last pass of the previous frame may have left
        // depth writing off.
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    occludersDrawn = false;
    for (Camera* camera : cameras) {
        DrawCamera(*camera);
    }
    stats.cameras = static_cast<int>(cameras.size());
    // Taken before the overlays run, so their triangles stay out of the next frame's estimate.
    lastSceneTriangles = stats.triangles;

    // Occluder calls are taken out of the scene's share and so end up in uiDrawCalls. With 40
    // calls after the cameras, 5 of them occluders, the scene has 35; 10 overlay calls bring the
    // total to 50 and uiDrawCalls to 15.
    const int sceneDrawCalls = stats.drawCalls - stats.occluderDrawCalls;
    if (!overlays.empty()) {
        ResetState();
        OverlayContext context{*this, size.x, size.y};
        for (size_t i = 0; i < overlays.size(); ++i) { // an overlay may add another
            Overlay draw = overlays[i].draw;
            draw(context);
        }
    }
    stats.uiDrawCalls = stats.drawCalls - sceneDrawCalls;
    glBindVertexArray(0);
    // Copied only once the frame is complete, so lastFrame holds no half-counted values, while
    // stats starts again from zero in the next frame.
    lastFrame = stats;
}

// Relies on the Screen size RenderFrame has set for this frame. The projection is multiplied on
// the left, so a point goes through the view matrix first.
void Renderer::BuildView(Camera& camera, CameraView& view) const {
    const Transform& transform = camera.GetTransform();
    view.camera = &camera;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.position = transform.Position();
    view.forward = transform.Forward();
    view.right = transform.Right();
    view.up = transform.Up();
    view.pixelSize = glm::vec2(Screen::Width(), Screen::Height());
    view.frame = static_cast<unsigned long long>(frameNumber);
}

void Renderer::DrawCamera(Camera& camera) {
    CameraView view;
    BuildView(camera, view);
    // A new stamp makes every program's camera uniforms stale, so DrawPass sets them again the
    // first time this camera uses a program.
    ++cameraStamp;

    if (camera.ClearFlags() != CameraClear::Nothing) {
        glDepthMask(GL_TRUE);
        // Keeps the remembered state in step with the direct glDepthMask call; otherwise
        // ApplyPassState could skip turning depth writes off for a pass that needs it.
        depthWriteState = 1;
        // The stencil shares its words with the depth: clearing both at once writes the buffer outright,
        // where a depth-only clear has to keep every pixel's stencil bits (a read and a write). Nothing reads
        // it.
        GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (camera.ClearFlags() == CameraClear::SolidColor) {
            glm::vec4 c = camera.BackgroundColor();
            glClearColor(c.x, c.y, c.z, 1.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        // The clear also wiped the occluders' depth, so they have to be drawn again for this
        // camera.
        occludersDrawn = false;
    }
    DrawOccluders(static_cast<int>(view.pixelSize.x), static_cast<int>(view.pixelSize.y));

    items.clear();
    Frustum frustum(view.viewProjection);
    unsigned mask = camera.CullingMask();
    for (Renderable* renderable : World::Current().Service<RenderRegistry>().Renderables()) {
        if (!renderable->IsActiveAndEnabled() || renderable->IsDestroying()) {
            continue;
        }
        int layer = renderable->Layer();
        // The range is tested before the shift, since shifting a 32-bit value by a negative amount
        // or by 32 or more is undefined. Layer 3 tests bit 8 of the mask.
        if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) {
            continue;
        }
        Bounds bounds = renderable->WorldBounds();
        if (!bounds.Empty() && !frustum.Intersects(bounds)) {
            ++stats.culled;
            continue;
        }
        renderable->CollectDraws(items, view);
    }

    // The two groups need opposite depth orders, so they are separated first and each is sorted
    // with its own comparison.
    auto transparentBegin = std::stable_partition(
        items.begin(), items.end(), [](const DrawItem& item) { return !IsTransparentQueue(item.queue); });
    // Front to back first: what is near fills the depth buffer, so what lies behind it skips its shading
    // (a merged mesh is one draw, so the state changes this costs are few).
    std::stable_sort(items.begin(), transparentBegin, [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        // Only draws of equal queue and depth get this far. Comparing addresses gives no
        // meaningful order, but it puts equal shaders, materials and meshes side by side, which
        // saves state changes.
        if (a.material->GetShader() != b.material->GetShader()) {
            return a.material->GetShader().get() < b.material->GetShader().get();
        }
        if (a.material != b.material) {
            return a.material < b.material;
        }
        return a.mesh < b.mesh;
    });
    // Blending depends on what is already in the picture, so the far items come first. Within a
    // queue the sorting order outranks distance: order 0 at depth 4 draws before order 1 at depth
    // 12, though it is nearer.
    std::stable_sort(transparentBegin, items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        return a.depth > b.depth;
    });
    size_t split = static_cast<size_t>(transparentBegin - items.begin());

    // Must come after the sort: geometry is written in drawing order, which gives neighbouring
    // items the adjoining index ranges that DrawItems can merge.
    WriteStreams(view);
    DrawItems(view, 0, split, true);
    DrawItems(view, split, items.size(), false);
}

// Fills one buffer for the whole camera and notes each item's range in it. If the first item
// writes 6 indices and the second 12, their ranges start at 0 and 6 and the total is 18. Items
// with a mesh have their own buffers and are passed over.
void Renderer::WriteStreams(const CameraView& view) {
    stream.Clear();
    for (DrawItem& item : items) {
        if (item.mesh != nullptr) {
            continue;
        }
        auto start = static_cast<uint32_t>(stream.IndexCount());
        item.source->WriteStream(stream, view, item);
        item.streamStart = start;
        item.streamCount = static_cast<uint32_t>(stream.IndexCount()) - start;
    }
    stats.streamed += static_cast<int>(stream.VertexCount());
    if (stream.IndexCount() > 0) {
        UploadStream(stream);
    }
}

// The vertex array records the attribute layout and the index buffer, so this setup is done once
// per context; afterwards binding streamArray brings it all back.
void Renderer::EnsureStreamBuffers() {
    if (streamArray != 0) {
        return;
    }
    GLuint arrays = 0;
    GLuint buffers[2] = {0, 0};
    glGenVertexArrays(1, &arrays);
    glGenBuffers(2, buffers);
    streamArray = arrays;
    streamVertexBuffer = buffers[0];
    streamIndexBuffer = buffers[1];
    glBindVertexArray(streamArray);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer);
    // This binding is stored in the vertex array, so the array has to be bound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndexBuffer);
    auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); };
    glEnableVertexAttribArray(VertexLayout::POSITION);
    glVertexAttribPointer(VertexLayout::POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          offset(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(VertexLayout::UV);
    glVertexAttribPointer(VertexLayout::UV, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          offset(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(VertexLayout::COLOR);
    // GL_TRUE scales the bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(VertexLayout::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(StreamVertex),
                          offset(offsetof(StreamVertex, color)));
    glBindVertexArray(0);
}

void Renderer::UploadStream(const StreamWriter& source) {
    EnsureStreamBuffers();
    // The index buffer is reached through the bound vertex array, so without this the index data
    // would go to whatever array was bound before. GL_ARRAY_BUFFER is not part of that array and
    // is bound separately.
    glBindVertexArray(streamArray);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer);
    // Orphan and refill: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.Vertices().size() * sizeof(StreamVertex)),
                 source.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.Indices().size() * sizeof(uint32_t)),
                 source.Indices().data(), GL_STREAM_DRAW);
}

// Draws the items from begin up to end, in one of two orders. For items A and B with two passes
// each, passByPass gives A0 B0 A1 B1, which keeps draws of like state together. Otherwise it is A0
// A1 B0 B1, so a transparent item is finished before the nearer one is blended over it.
void Renderer::DrawItems(const CameraView& view, size_t begin, size_t end, bool passByPass) {
    if (begin >= end) {
        return;
    }
    auto passCount = [](const DrawItem& item) { return item.material->GetShader()->Passes().size(); };
    // Streamed neighbours with one material, no overrides and adjoining ranges share a call.
    auto runLength = [this, end](size_t i) {
        // Returns the index after the run and its total index count. Ranges starting at 0 and 6
        // with 6 and 12 indices become one call of 18. A mesh item in between ends the run, and so
        // does the end of the group, so opaque and transparent items never merge.
        const DrawItem& first = items[i];
        uint32_t count = first.streamCount;
        size_t j = i + 1;
        if (first.mesh == nullptr && first.source->Overrides() == nullptr) {
            while (j < end && items[j].mesh == nullptr && items[j].material == first.material &&
                   items[j].source->Overrides() == nullptr &&
                   items[j].streamStart == first.streamStart + count) {
                count += items[j].streamCount;
                ++j;
            }
        }
        return std::make_pair(j, count);
    };
    if (passByPass) {
        size_t maxPasses = 0;
        for (size_t i = begin; i < end; ++i) {
            maxPasses = std::max(maxPasses, passCount(items[i]));
        }
        for (size_t pass = 0; pass < maxPasses; ++pass) {
            for (size_t i = begin; i < end;) {
                auto [next, count] = runLength(i);
                // Shaders may differ in their number of passes; an item with fewer sits out the
                // later rounds.
                if (pass < passCount(items[i])) {
                    DrawPass(view, items[i], pass, count);
                }
                i = next;
            }
        }
        return;
    }
    for (size_t i = begin; i < end;) {
        auto [next, count] = runLength(i);
        for (size_t pass = 0; pass < passCount(items[i]); ++pass) {
            DrawPass(view, items[i], pass, count);
        }
        i = next;
    }
}

// Runs once per program and camera; the stamp stored at the end lets DrawPass skip it for further
// draws.
void Renderer::SetCameraUniforms(ShaderProgram& program, const CameraView& view) {
    const RenderSettings& settings = World::Current().Service<RenderSettings>();
    program.Set(ShaderProgram::VIEW_PROJ, view.viewProjection);
    program.Set(ShaderProgram::VIEW, view.view);
    // Size and its reciprocal: 1920 by 1080 gives (1920, 1080, 1/1920, 1/1080). The lower bound of
    // 1 avoids dividing by zero when the drawable has no size.
    program.Set(ShaderProgram::VIEWPORT, glm::vec4(view.pixelSize, 1.0f / std::max(view.pixelSize.x, 1.0f),
                                                   1.0f / std::max(view.pixelSize.y, 1.0f)));
    // Grows in proportion to the picture's height, so an outline covers the same share of the
    // screen at any resolution.
    program.Set(ShaderProgram::OUTLINE_SCALE, BuiltinShaders::OUTLINE_PIXELS_PER_UNIT * view.pixelSize.y /
                                                  BuiltinShaders::OUTLINE_REFERENCE_HEIGHT);
    // Used when no light is active, so that models still show some shading.
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.35f, -0.8f, 0.5f));
    glm::vec3 lightColor(0.35f);
    if (Light* light = Light::Active()) {
        lightDirection = light->Direction();
        lightColor = glm::vec3(light->Color()) * light->Intensity();
    }
    program.Set(ShaderProgram::LIGHT_DIR, lightDirection);
    program.Set(ShaderProgram::LIGHT_COLOR, lightColor);
    program.Set(ShaderProgram::AMBIENT, glm::vec3(settings.AmbientColor()));
    program.Set(ShaderProgram::FOG_COLOR, settings.FogColor());
    program.Set(ShaderProgram::FOG_PARAMS,
                glm::vec3(settings.FogStart(), settings.FogEnd(), settings.FogEnabled() ? 1.0f : 0.0f));
    program.Set(ShaderProgram::CAMERA_POS, view.position);
    program.Set(ShaderProgram::TIME, static_cast<float>(World::Current().GetClock().GameTime()));
    program.cameraStamp = cameraStamp;
}

// Issues only the settings that differ from the remembered ones. Any direct GL change to blending,
// culling or depth makes that memory wrong until ResetState.
void Renderer::ApplyPassState(const ShaderPass& pass) {
    int blend = static_cast<int>(pass.blend);
    if (blend != blendState) {
        blendState = blend;
        // The destination alpha stays 1 in every mode, so read-back pictures are opaque.
        switch (pass.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of the
            // old. The premultiplied mode below leaves out the first factor, because its colour
            // already contains it.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        }
    }
    int cull = static_cast<int>(pass.cull);
    if (cull != cullState) {
        cullState = cull;
        if (pass.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(pass.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    int depthTest = pass.depthTest ? 1 : 0;
    if (depthTest != depthTestState) {
        depthTestState = depthTest;
        if (pass.depthTest) {
            glEnable(GL_DEPTH_TEST);
            // Accepting equal depth lets a later pass draw over the same surface an earlier pass
            // has already put into the depth buffer.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    int depthWrite = pass.depthWrite ? 1 : 0;
    if (depthWrite != depthWriteState) {
        depthWriteState = depthWrite;
        glDepthMask(pass.depthWrite ? GL_TRUE : GL_FALSE);
    }
}

// Draws one pass of an item and returns whether a draw call was issued. The order matters: the
// program is bound first, because the uniforms set after it belong to that program. For a streamed
// item streamCount may cover a whole merged run, of which item is the first.
bool Renderer::DrawPass(const CameraView& view, const DrawItem& item, size_t passIndex,
                        uint32_t streamCount) {
    const std::shared_ptr<Shader>& shader = item.material->GetShader();
    const ShaderPass& pass = shader->Passes()[passIndex];
    const MaterialProperties* overrides = item.source->Overrides();
    if (pass.outline &&
        ShaderProgram::ResolveFloat(ShaderProperty::OutlineWidth(), overrides, item.material->Values(),
                                    shader->Defaults(), 0.0f) <= 0.0f) {
        return false;
    }
    bool skinned = item.jointRows != nullptr && item.jointCount > 0;
    // The bits select a program specialised for this draw. A skinned mesh with one or two
    // influences gets a matching bit; any other count adds none and uses the general skinned
    // program.
    unsigned variant = skinned ? ProgramCache::SKINNED : ProgramCache::PLAIN;
    if (item.mesh != nullptr) {
        // Decided once per change of the mesh (its traits are kept with it): the arena, the scenery and the
        // press are rigid, the characters follow at most two joints a vertex.
        if (skinned) {
            const int influences = item.mesh->SkinInfluences();
            variant |= influences == 1   ? ProgramCache::RIGID_SKIN
                       : influences == 2 ? ProgramCache::TWO_JOINT_SKIN
                                         : 0u;
        }
        if (item.mesh->HasEmission()) {
            variant |= ProgramCache::EMISSIVE;
        }
    }
    const Texture* picture = ShaderProgram::ResolveTexture(ShaderProperty::MainTex(), overrides,
                                                           item.material->Values(), shader->Defaults());
    if (picture == nullptr || picture == Texture::White().get()) {
        variant |= ProgramCache::UNTEXTURED; // most of the cast and the arena: no texture fetch per pixel
    }
    ShaderProgram* program = programs.Get(shader, passIndex, variant);
    if (program == nullptr) {
        return false;
    }
    if (program != boundProgram) {
        program->Use();
        boundProgram = program;
        // Uniform values are kept per program, so the material has to be applied again even if the
        // previous draw used the same one.
        boundMaterial = nullptr;
    }
    if (program->cameraStamp != cameraStamp) {
        SetCameraUniforms(*program, view);
    }
    ApplyPassState(pass);
    // Existing overrides are applied every time, as an equal address does not prove that the
    // values are unchanged. Comparing with boundOverrides also catches the step from overrides to
    // none, where the material's own values must come back.
    if (item.material != boundMaterial || overrides != boundOverrides || overrides != nullptr) {
        program->ApplyProperties(gpu, overrides, item.material->Values(), shader->Defaults());
        boundMaterial = item.material;
        boundOverrides = overrides;
    }

    if (item.mesh != nullptr) {
        // With skinning the joint rows alone place the vertices, so the model matrix is the
        // identity.
        glm::mat4 model = skinned ? glm::mat4(1.0f) : *item.model;
        program->Set(ShaderProgram::MODEL, model);
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // multiplies the normal's x by 0.5.
        program->Set(ShaderProgram::NORMAL_MATRIX, glm::mat3(glm::inverseTranspose(model)));
        if (skinned) {
            program->SetJoints(item.jointRows, item.jointCount);
            static const std::vector<glm::vec4> white(ShaderProgram::MAX_JOINTS, glm::vec4(1.0f));
            program->SetJointTints(item.jointTints != nullptr ? item.jointTints : white.data(),
                                   item.jointCount);
        }
        if (!gpu.BindMesh(*item.mesh)) {
            return false;
        }
        SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
        // The outline pass draws only the lined triangles (Mesh::GroupOutlinedFirst puts them first).
        const uint32_t count = pass.outline ? std::min(sub.indexCount, sub.outlineCount) : sub.indexCount;
        if (count == 0) {
            return false;
        }
        // With a bound index buffer the last argument is a byte offset: index 300 lies at 300 * 4
        // = 1200.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.indexStart) * sizeof(uint32_t)));
        CountDraw(static_cast<int>(count / 3));
        return true;
    }
    if (streamCount == 0) {
        return false;
    }
    // WriteStream has already written world-space positions, so nothing is left to transform.
    program->Set(ShaderProgram::MODEL, glm::mat4(1.0f));
    program->Set(ShaderProgram::NORMAL_MATRIX, glm::mat3(1.0f));
    glBindVertexArray(streamArray);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(streamCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(item.streamStart) * sizeof(uint32_t)));
    CountDraw(static_cast<int>(streamCount / 3));
    return true;
}

// Draws caller-supplied geometry at once, with the shader's first pass and the caller's own matrix
// instead of a camera's. It refills the same buffers WriteStreams uses, so it must not run between
// a camera's WriteStreams and DrawItems, or the streamed items would draw this geometry.
void Renderer::DrawStream(const StreamWriter& source, Material& material, const MaterialProperties* overrides,
                          const glm::mat4& viewProjection) {
    if (source.IndexCount() == 0 || !GlContext::Alive()) {
        return;
    }
    const std::shared_ptr<Shader>& shader = material.GetShader();
    ShaderProgram* program = programs.Get(shader, 0, ProgramCache::PLAIN);
    if (program == nullptr) {
        return;
    }
    UploadStream(source);
    program->Use();
    boundProgram = program;
    program->Set(ShaderProgram::VIEW_PROJ, viewProjection);
    program->Set(ShaderProgram::VIEW, glm::mat4(1.0f));
    program->Set(ShaderProgram::MODEL, glm::mat4(1.0f));
    glm::vec2 size(Screen::Width(), Screen::Height());
    program->Set(ShaderProgram::VIEWPORT, glm::vec4(size, 1.0f / size.x, 1.0f / size.y));
    // The third component is the fog switch, so zeros turn fog off.
    program->Set(ShaderProgram::FOG_PARAMS, glm::vec3(0.0f));
    program->cameraStamp = 0; // the next camera sets its own uniforms again
    ApplyPassState(shader->Passes()[0]);
    program->ApplyProperties(gpu, overrides, material.Values(), shader->Defaults());
    // The program now holds this material's values, so the next DrawPass must not assume its own
    // are still set.
    boundMaterial = nullptr;
    glBindVertexArray(streamArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(source.IndexCount()), GL_UNSIGNED_INT, nullptr);
    CountDraw(static_cast<int>(source.IndexCount() / 3));
}

// Reads the drawable into an RGBA image with the top row first, or returns an empty image without
// a surface or a live context.
Image Renderer::ReadPixels() const {
    Image image;
    if (surface == nullptr || !GlContext::Alive()) {
        return image;
    }
    glm::ivec2 size = surface->DrawableSize();
    image.width = size.x;
    image.height = size.y;
    std::vector<uint8_t> raw(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    // Rows come without padding, matching the stride of width * 4 used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    image.rgba.resize(raw.size());
    size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) { // GL rows start at the bottom
        // For a height of 3, output rows 0, 1 and 2 come from raw rows 2, 1 and 0.
        std::copy_n(raw.data() + static_cast<size_t>(size.y - 1 - y) * row, row,
                    image.rgba.data() + static_cast<size_t>(y) * row);
    }
    // Alpha is every fourth byte, starting at index 3; it is forced to 255 whatever the
    // framebuffer returned.
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

} // namespace engine
